// Everything a caller of the filter module needs.
#pragma once

#include "filtergui/vo_core.h"
#include "filtergui/vo_translation.h"
#include "filtergui/vo_devices.h"
#include "filtergui/vo_metaformats.h"
#include "filtergui/vo_fluoprobe.h"
#include "filtergui/vo_baseui.h"
#include "filtergui/vo_dmapi.h"
#include "filtergui/filter_database.h"
#include "filtergui/filter_dialog.h"
#include "filtergui/probes_and_filters_dlg.h"
#include "filtergui/channel_planner_dlg.h"
