#pragma once
// A disk kept busy as a phone's often is: a child rewriting and syncing 32 MB
// in a folder, on every core, until stopped. Steps that wait on the disk
// show here what a quiet disk hides.
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

class BusyDisk
{
public:
    explicit BusyDisk(const std::string &dir)
    {
        m_pid = fork();
        if (m_pid != 0) {
            usleep(500 * 1000); // the disk's queue filled
            return;
        }
        cpu_set_t all;
        CPU_ZERO(&all);
        for (long c = 0, n = sysconf(_SC_NPROCESSORS_ONLN); c < n; ++c) CPU_SET(c, &all);
        sched_setaffinity(0, sizeof all, &all);
        const int fd = open((dir + "/busy-disk").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) _exit(1);
        std::vector<char> block(4 << 20, 'x');
        for (unsigned round = 0;; ++round) {
            lseek(fd, 0, SEEK_SET);
            for (int k = 0; k < 8; ++k) {
                block[0] = char(round);
                if (write(fd, block.data(), block.size()) < 0) _exit(1);
            }
            fdatasync(fd);
        }
    }
    ~BusyDisk()
    {
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    BusyDisk(const BusyDisk &) = delete;
    BusyDisk &operator=(const BusyDisk &) = delete;

private:
    pid_t m_pid = -1;
};

} // namespace bench
