/* AGENTSET's CFG file comments from a program outside the suite: agentset_values CFG-FILE
 * A community with a line end or a Ctrl-Z is refused; an ordinary one is put in front of the file. */
#include <norvessa/agentset.h>

#include <stdio.h>

int main(int argc, char** argv) {
    static const char* const communities[] = {"pub\r\nwrite-community evil", "pub\rx", "pub\nx",
                                              "a\x1A"
                                              "b"};
    int i;
    if (argc != 2)
        return 2;
    for (i = 0; i < (int)(sizeof communities / sizeof *communities); ++i)
        printf("%d %d\n", ADDINFOTOFILE(argv[1], NULL, communities[i], "w", 0, 0, 0),
               ADDINFOTOFILE(argv[1], NULL, "r", communities[i], 0, 0, 0));
    printf("%d\n", ADDINFOTOFILE(argv[1], NULL, "pub", "w", 0, 0, 0));
    return 0;
}
