#pragma once

// One run of a program for the whole-process benchmarks: the time from the
// start to the first line that says it is ready, each "frame MS [cpu CPU]
// [TAG]" line it prints (support/FrameTimer.h's printFrame), its peak memory
// and its CPU time as the kernel counted them.

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

struct Run {
    double readyMs = -1; // to the first line starting with one of the ready words; -1 if none or it failed
    double peakMb = 0;
    double cpuMs = 0; // user and system time of the whole run, exit included
    std::vector<double> frames; // wall ms of each frame line
    std::vector<double> frameCpu; // its UI-thread CPU ms beside it, -1 where the line gives none
    std::vector<std::string> frameTags; // its tags, space-separated ("" for none)
    int ticks = 0; // frame lines marked "tick"
    std::vector<std::string> lines; // everything it printed, for programs with their own figures
    bool ok = false; // it exited with 0
};

inline void addFrame(Run &run, const std::string &line)
{
    std::istringstream words(line.substr(6));
    double ms = 0, cpu = -1;
    std::string word, tags;
    words >> ms;
    bool tick = false;
    while (words >> word) {
        if (word == "cpu") {
            words >> cpu;
            continue;
        }
        tick = tick || word == "tick";
        tags += (tags.empty() ? "" : " ") + word;
    }
    run.frames.push_back(ms);
    run.frameCpu.push_back(cpu);
    run.frameTags.push_back(tags);
    if (tick) ++run.ticks;
}

// Whether the tags of frame line `i` hold `tag`.
inline bool tagged(const Run &run, size_t i, const std::string &tag)
{
    std::istringstream words(run.frameTags[i]);
    for (std::string word; words >> word;)
        if (word == tag) return true;
    return false;
}

// The spawned programs draw offscreen in software, each frame as soon as it
// is asked for (see FrameTimer.h).
inline void drawSpawnedOffscreen()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QUICK_BACKEND", "software", 1);
    setenv("QT_QPA_UPDATE_IDLE_TIME", "0", 1);
}

// Another build's app program named by the environment `variable` (a copy
// kept from an older commit), null when unset; `libDir` is its folder,
// where its App library lies.
inline const char *otherBuild(const char *variable, std::string *libDir)
{
    const char *program = std::getenv(variable);
    if (program) *libDir = std::string(program).substr(0, std::string(program).rfind('/'));
    return program;
}

// `libraryPath`, when given, is the child's LD_LIBRARY_PATH: another build
// run with its own libraries.
inline Run spawn(const std::vector<std::string> &args,
                 const std::vector<std::string> &readyWords = {"home-ready", "first-frame"},
                 const char *libraryPath = nullptr)
{
    Run run;
    int out[2];
    if (pipe(out) != 0) return run;
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        if (FILE *null = std::fopen("/dev/null", "w")) dup2(fileno(null), 2);
        if (libraryPath) setenv("LD_LIBRARY_PATH", libraryPath, 1);
        std::vector<char *> argv;
        for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string buffer;
    char chunk[4096];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) {
        buffer.append(chunk, size_t(n));
        for (size_t nl; (nl = buffer.find('\n')) != std::string::npos; buffer.erase(0, nl + 1)) {
            const std::string line = buffer.substr(0, nl);
            if (!line.empty()) run.lines.push_back(line);
            const bool ready = std::any_of(readyWords.begin(), readyWords.end(),
                                           [&](const std::string &w) { return line.rfind(w, 0) == 0; });
            if (run.readyMs < 0 && ready) run.readyMs = t.nsecsElapsed() / 1e6;
            else if (line.rfind("frame ", 0) == 0) addFrame(run, line);
        }
    }
    if (!buffer.empty()) run.lines.push_back(buffer); // a last line without its newline
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!run.ok) run.readyMs = -1;
    run.peakMb = usage.ru_maxrss / 1024.0;
    run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return run;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// "median [min..max]" of the samples.
inline std::string spread(std::vector<double> v, const char *format = "%.1f")
{
    if (v.empty()) return "-";
    std::sort(v.begin(), v.end());
    char buf[96], lo[32], mid[32], hi[32];
    std::snprintf(lo, sizeof lo, format, v.front());
    std::snprintf(mid, sizeof mid, format, v[v.size() / 2]);
    std::snprintf(hi, sizeof hi, format, v.back());
    std::snprintf(buf, sizeof buf, "%s [%s..%s]", mid, lo, hi);
    return buf;
}

} // namespace bench
