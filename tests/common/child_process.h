// Runs another program of the build (it sits next to the test program) as a child process with
// this process's environment, its output collected in files.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// The parent's environment, handed unchanged to posix_spawn.
extern char** environ;
#endif

struct SChildResult {
    // Stays -1 when the child never started or could not be waited for.
    int code = -1;
    std::string out;
    std::string err;
};

class CChildProcess {
public:
    CChildProcess(const std::string& program, const std::vector<std::string>& args) {
        // The process id and this counter give each child its own output files, even when several
        // test programs share the temp folder.
        static std::atomic<int> counter{0};
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / "filtergui-tests" / "child-output";
        std::filesystem::create_directories(folder);
        const std::string stem = std::to_string(Pid()) + "-" + std::to_string(counter++);
        m_out = folder / (stem + ".out");
        m_err = folder / (stem + ".err");
        Start(ProgramFolder() / (program + kExeSuffix), args);
    }
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;
    // Waiting here means a child is always joined and its files removed; after an explicit Wait
    // this only returns the kept result.
    ~CChildProcess() { Wait(); }

    // Waits for the end (at most two minutes) and collects the exit code and the output.
    SChildResult Wait() {
        // Later calls return the stored result, so RunChild's Wait followed by the destructor's
        // does the work once.
        if (!m_bWaited) {
            m_bWaited = true;
            m_result.code = Join();
            m_result.out = Slurp(m_out);
            m_result.err = Slurp(m_err);
            // The non-throwing overload keeps a missing file from raising an error during cleanup
            // or destruction.
            std::error_code ignored;
            std::filesystem::remove(m_out, ignored);
            std::filesystem::remove(m_err, ignored);
        }
        return m_result;
    }

private:
    static std::string Slurp(const std::filesystem::path& file) {
        // Binary mode keeps the bytes as written; a file that cannot be opened gives an empty
        // string.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

#ifdef _WIN32
    static constexpr const char* kExeSuffix = ".exe";
    static long Pid() {
        return static_cast<long>(GetCurrentProcessId());
    }
    static std::filesystem::path ProgramFolder() {
        wchar_t path[MAX_PATH];
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        return std::filesystem::path(path).parent_path();
    }
    static HANDLE Inheritable(const std::filesystem::path& file) {
        // Inheritable handles are what let CreateProcessW pass them on as the child's output.
        SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
        return CreateFileW(file.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    void Start(const std::filesystem::path& exe, const std::vector<std::string>& args) {
        // The first token is the quoted program path; each argument is quoted so that spaces stay
        // inside it.
        std::wstring line = L"\"" + exe.wstring() + L"\"";
        for (const std::string& a : args)
            line += L" \"" + std::filesystem::path(a).wstring() + L"\"";
        HANDLE out = Inheritable(m_out);
        HANDLE err = Inheritable(m_err);
        STARTUPINFOW si = {};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = out;
        si.hStdError = err;
        PROCESS_INFORMATION pi = {};
        // CreateProcessW may write into its command line, hence the non-const buffer; inheritance
        // set to TRUE passes the two file handles on.
        if (CreateProcessW(exe.wstring().c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                           nullptr, &si, &pi)) {
            CloseHandle(pi.hThread);
            m_process = pi.hProcess;
        }
        // The child holds its own copies; if creation failed, m_process stays null and Join
        // reports -1.
        CloseHandle(out);
        CloseHandle(err);
    }
    int Join() {
        if (!m_process)
            return -1;
        DWORD code = static_cast<DWORD>(-1);
        // 120000 ms is the two-minute limit; a child still running then is ended with code 99.
        if (WaitForSingleObject(m_process, 120000) != WAIT_OBJECT_0)
            TerminateProcess(m_process, 99);
        GetExitCodeProcess(m_process, &code);
        CloseHandle(m_process);
        return static_cast<int>(code);
    }
    HANDLE m_process = nullptr;
#else
    static constexpr const char* kExeSuffix = "";
    static long Pid() {
        return static_cast<long>(getpid());
    }
    static std::filesystem::path ProgramFolder() {
        // Reads the Linux /proc link to this program's own file.
        return std::filesystem::read_symlink("/proc/self/exe").parent_path();
    }
    void Start(const std::filesystem::path& exe, const std::vector<std::string>& args) {
        std::vector<std::string> all{exe.string()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // argv points into all, which has to live until posix_spawn returns.
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child gets descriptors 1 and 2 opened on the output files, truncated, before the
        // program starts.
        posix_spawn_file_actions_addopen(&actions, 1, m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawn(&m_pid, all[0].c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    int Join() {
        int status = 0;
        // Unlike the Windows Join, this waits without a time limit.
        if (m_pid < 0 || waitpid(m_pid, &status, 0) != m_pid)
            return -1;
        // A child ended by a signal reports 128 plus the signal's number, so SIGKILL gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    pid_t m_pid = -1;
#endif

    std::filesystem::path m_out;
    std::filesystem::path m_err;
    bool m_bWaited = false;
    SChildResult m_result;
};

inline SChildResult RunChild(const std::string& program, const std::vector<std::string>& args) {
    return CChildProcess(program, args).Wait();
}
