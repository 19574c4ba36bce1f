/* The floor of the learn benchmark: a small C program that reads a candump -l log the plain way,
 * in large blocks, splits it into lines, parses each line's identifier and data and counts the
 * frames of each identifier. It learns nothing and prints one line: frames and identifiers.
 * Usage: floor_read LOGFILE */

#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define BLOCK (1 << 20)
#define SLOTS 4096 /* open addressing; a bus has a few hundred identifiers */

static uint32_t keys[SLOTS];
static uint64_t counts[SLOTS];
static int used[SLOTS];
static unsigned long identifiers;

static int hexval(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

static void count(uint32_t id) {
    uint32_t h = (id * 2654435761u) & (SLOTS - 1);
    while (used[h] && keys[h] != id)
        h = (h + 1) & (SLOTS - 1);
    if (!used[h]) {
        used[h] = 1;
        keys[h] = id;
        ++identifiers;
    }
    ++counts[h];
}

/* "(seconds) IFACE ID#DATA": the identifier and the data bytes. */
static int parse(const char* p, const char* end, unsigned char data[8]) {
    const char* hash = memchr(p, '#', (size_t)(end - p));
    if (!hash) return 0;
    const char* id = hash;
    while (id > p && id[-1] != ' ')
        --id;
    uint32_t v = 0;
    for (const char* q = id; q < hash; ++q) {
        int d = hexval(*q);
        if (d < 0) return 0;
        v = v << 4 | (uint32_t)d;
    }
    int n = 0;
    for (const char* q = hash + 1; q + 1 < end && n < 8; q += 2) {
        int hi = hexval(q[0]), lo = hexval(q[1]);
        if (hi < 0 || lo < 0) break;
        data[n++] = (unsigned char)(hi << 4 | lo);
    }
    count(v);
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 1;
    char* buf = malloc(BLOCK + 4096);
    size_t have = 0;
    unsigned long frames = 0;
    unsigned char data[8];
    for (;;) {
        ssize_t got = read(fd, buf + have, BLOCK);
        if (got < 0) return 1;
        size_t end = have + (size_t)got, start = 0;
        char* nl;
        while ((nl = memchr(buf + start, '\n', end - start))) {
            frames += (unsigned long)parse(buf + start, nl, data);
            start = (size_t)(nl - buf) + 1;
        }
        if (got == 0) {
            if (start < end) frames += (unsigned long)parse(buf + start, buf + end, data);
            break;
        }
        memmove(buf, buf + start, end - start);
        have = end - start;
        if (have > 4096) have = 0; /* a line this long is no frame */
    }
    close(fd);
    free(buf);
    printf("%lu frames, %lu identifiers\n", frames, identifiers);
    return 0;
}
