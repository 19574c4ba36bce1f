/* The floor of the command-line benchmarks: a small C program that writes two files of the
 * sizes of a 250-row pair of images into DIR/bin the way cf40718 writes every file: a temporary
 * file in the same folder, its permissions set, the bytes written, flushed to disk, closed and
 * renamed over the old file. It reads and builds nothing. Usage: floor_write DIR */

#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int write_atomic(const char* path, const char* bytes, size_t size) {
    char tmpl[4096];
    const char* slash = strrchr(path, '/');
    int folder = slash ? (int)(slash - path) : 0;
    snprintf(tmpl, sizeof tmpl, "%.*s/.%s.XXXXXX", folder, path, slash ? slash + 1 : path);
    int fd = mkostemp(tmpl, O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat old;
    mode_t mode = stat(path, &old) == 0 ? (old.st_mode & 07777) : 0644;
    size_t done = 0;
    int ok = fchmod(fd, mode) == 0;
    while (ok && done < size) {
        ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0) ok = 0;
        else done += (size_t)n;
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(tmpl, path) == 0;
    if (!ok) unlink(tmpl);
    return ok ? 0 : -1;
}

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    static char bank[3824], bank2[10240]; /* 48 + 15 x 250 + 26 bytes, and 10240 */
    memset(bank, 0x5A, sizeof bank);
    memset(bank2, 0x5A, sizeof bank2);
    char path[4096];
    snprintf(path, sizeof path, "%s/bin/bank.bin", argv[1]);
    if (write_atomic(path, bank, sizeof bank) != 0) return 1;
    snprintf(path, sizeof path, "%s/bin/bank2.bin", argv[1]);
    if (write_atomic(path, bank2, sizeof bank2) != 0) return 1;
    return 0;
}
