/* Exits 0 when this kernel runs 32-bit x86 code inside a 64-bit process, as
 * the WoW64 mode of Wine needs: a far jump into the 32-bit user code segment
 * (0x23) and a far return back to the 64-bit one (0x33). A kernel started with
 * IA-32 emulation off faults on the jump; the fault is caught and reported as
 * exit code 1. Built and run by the test script on the Linux side. */
#include <setjmp.h>
#include <signal.h>
#include <stdint.h>
#include <string.h>
#include <sys/mman.h>

static sigjmp_buf fault;

static void on_fault(int sig) {
    (void)sig;
    siglongjmp(fault, 1);
}

int main(void) {
    /* A 32-bit "lret" below 4 GiB, where 32-bit code can address it. */
    unsigned char *code = mmap(NULL, 4096, PROT_READ | PROT_WRITE | PROT_EXEC,
                               MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    if (code == MAP_FAILED) return 1;
    code[0] = 0xcb;
    struct {
        uint32_t offset;
        uint16_t selector;
    } __attribute__((packed)) target = {(uint32_t)(uintptr_t)code, 0x23};

    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = on_fault;
    sigaction(SIGSEGV, &action, NULL);
    sigaction(SIGBUS, &action, NULL);
    if (sigsetjmp(fault, 1)) return 1;

    /* The 32-bit lret pops a 32-bit return address and selector. */
    __asm__ volatile(
        "lea 1f(%%rip), %%rax\n\t"
        "sub $8, %%rsp\n\t"
        "movl %%eax, (%%rsp)\n\t"
        "movl $0x33, 4(%%rsp)\n\t"
        "ljmp *%0\n\t"
        "1:\n\t"
        :
        : "m"(target)
        : "rax", "memory");
    return 0;
}
