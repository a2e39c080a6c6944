/* AGENTSET's CFG file comments from a program outside the suite.
 *   agentset_values CFG-FILE          a community with a line end or a Ctrl-Z is refused, an ordinary one is
 *                                     put in front of the file
 *   agentset_values CFG-FILE TIMES    puts the communities in front TIMES times, with another program at once
 */
#include <norvessa/agentset.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    static const char* const communities[] = {"pub\r\nwrite-community evil", "pub\rx", "pub\nx",
                                              "a\x1A"
                                              "b"};
    int i;
    if (argc == 3) {
        for (i = 0; i < atoi(argv[2]); ++i)
            if (ADDINFOTOFILE(argv[1], NULL, "r", "w", 0, 0, 0) != 1)
                return 1;
        return 0;
    }
    if (argc != 2)
        return 2;
    for (i = 0; i < (int)(sizeof communities / sizeof *communities); ++i)
        printf("%d %d\n", ADDINFOTOFILE(argv[1], NULL, communities[i], "w", 0, 0, 0),
               ADDINFOTOFILE(argv[1], NULL, "r", communities[i], 0, 0, 0));
    printf("%d\n", ADDINFOTOFILE(argv[1], NULL, "pub", "w", 0, 0, 0));
    return 0;
}
