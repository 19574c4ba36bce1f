/* Counts the flushes to disk a program makes, for the benchmark table: loaded with LD_PRELOAD,
 * it passes every fsync, fdatasync and syncfs on and, as the program ends, writes "FILES FOLDERS
 * COMMITS" (how many flushes were of files, how many of folders, and how many commits of a whole
 * file system) to the file named by CF_FLUSH_COUNT_OUT.
 * Not a benchmark itself; never part of the installed programs. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

static long files, folders, commits;

static void count(int fd) {
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
        ++folders;
    else
        ++files;
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    count(fd);
    return real(fd);
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    count(fd);
    return real(fd);
}

int syncfs(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "syncfs");
    ++commits;
    return real(fd);
}

__attribute__((destructor)) static void report(void) {
    const char* out = getenv("CF_FLUSH_COUNT_OUT");
    if (!out) return;
    FILE* f = fopen(out, "w");
    if (!f) return;
    fprintf(f, "%ld %ld %ld\n", files, folders, commits);
    fclose(f);
}
