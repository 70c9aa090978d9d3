// slhmemregions EXE-NAME
//
// Prints what Windows knows about the address space of a running program of
// that name, for tools/bench.sh to match with the Linux pages of the same
// process (under Wine the addresses are the same). Lines, addresses in hex:
//   private BASE SIZE ALLOCATION-BASE  a committed region of private memory
//   image BASE SIZE ALLOCATION-BASE    one of a module's image
//   thread TEB STACK KERNEL-STACK NAME
//   heap N ADDRESS                     the header, a segment or a large block of heap N
// It only reads the target, which starts no thread for it, so the target's
// memory stays as it was.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Offsets in the 64-bit TEB and PEB, and where Wine 8 keeps a thread's
// kernel-side stack.
constexpr uintptr_t TEB_PEB = 0x60, TEB_DEALLOCATION_STACK = 0x1478, TEB_WINE_KERNEL_STACK = 0x370;
constexpr uintptr_t PEB_PROCESS_HEAP = 0x30;
// Wine's heap header holds, just before its magic word, the lists of all
// heaps, of the heap's segments and of its large blocks, then two sizes.
constexpr uint32_t WINE_HEAP_MAGIC = 0x50414548;
constexpr int HEAP_HEADER_WORDS = 128;
constexpr size_t MAX_LIST = 10000;

HANDLE process;

uintptr_t ReadPointer(uintptr_t address)
{
    uintptr_t value = 0;
    ReadProcessMemory(process, reinterpret_cast<void*>(address), &value, sizeof value, nullptr);
    return value;
}

// The nodes of a circular list whose head is at `head`.
std::vector<uintptr_t> ListNodes(uintptr_t head)
{
    std::vector<uintptr_t> nodes;
    for (uintptr_t node = ReadPointer(head); node != 0 && node != head && nodes.size() < MAX_LIST;
         node = ReadPointer(node))
        nodes.push_back(node);
    return nodes;
}

void PrintHeaps(uintptr_t processHeap)
{
    uint32_t words[HEAP_HEADER_WORDS] = {};
    ReadProcessMemory(process, reinterpret_cast<void*>(processHeap), words, sizeof words, nullptr);
    uintptr_t allHeaps = 0;
    for (int i = 16; i < HEAP_HEADER_WORDS && allHeaps == 0; i += 2)
        if (words[i] == WINE_HEAP_MAGIC)
            allHeaps = i * 4 - 64;
    std::vector<uintptr_t> heaps = {processHeap};
    if (allHeaps != 0)
        for (uintptr_t node : ListNodes(processHeap + allHeaps))
            heaps.push_back(node - allHeaps);
    for (size_t n = 0; n < heaps.size(); ++n) {
        std::printf("heap %zu %p\n", n, reinterpret_cast<void*>(heaps[n]));
        for (uintptr_t list : {allHeaps + 16, allHeaps + 32})
            for (uintptr_t node : allHeaps != 0 ? ListNodes(heaps[n] + list) : std::vector<uintptr_t>())
                std::printf("heap %zu %p\n", n, reinterpret_cast<void*>(node));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPTHREAD, 0);
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    DWORD pid = 0;
    for (BOOL more = Process32First(snapshot, &entry); more && argc == 2; more = Process32Next(snapshot, &entry))
        if (_stricmp(entry.szExeFile, argv[1]) == 0)
            pid = entry.th32ProcessID;
    process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (pid == 0 || process == nullptr) {
        std::fprintf(stderr, "usage: slhmemregions EXE-NAME (of a running program)\n");
        return 3;
    }

    MEMORY_BASIC_INFORMATION info;
    for (char* at = nullptr; VirtualQueryEx(process, at, &info, sizeof info) == sizeof info;
         at = static_cast<char*>(info.BaseAddress) + info.RegionSize)
        if (info.State == MEM_COMMIT && (info.Type == MEM_PRIVATE || info.Type == MEM_IMAGE))
            std::printf("%s %p %llx %p\n", info.Type == MEM_IMAGE ? "image" : "private", info.BaseAddress,
                        static_cast<unsigned long long>(info.RegionSize), info.AllocationBase);

    using tQueryThread = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    using tDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    HMODULE ntdll = GetModuleHandleA("ntdll.dll"), kernelbase = GetModuleHandleA("kernelbase.dll");
    auto queryThread = reinterpret_cast<tQueryThread>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryInformationThread")));
    auto description = reinterpret_cast<tDescription>(
        reinterpret_cast<void*>(GetProcAddress(kernelbase, "GetThreadDescription")));
    uintptr_t peb = 0;
    THREADENTRY32 thread = {};
    thread.dwSize = sizeof thread;
    for (BOOL more = Thread32First(snapshot, &thread); more; more = Thread32Next(snapshot, &thread)) {
        if (thread.th32OwnerProcessID != pid)
            continue;
        HANDLE handle = OpenThread(THREAD_QUERY_INFORMATION, FALSE, thread.th32ThreadID);
        struct { LONG exitStatus; void* teb; void* rest[5]; } basic = {};  // THREAD_BASIC_INFORMATION
        PWSTR name = nullptr;
        if (handle != nullptr && queryThread(handle, 0, &basic, sizeof basic, nullptr) == 0) {
            const auto teb = reinterpret_cast<uintptr_t>(basic.teb);
            if (description == nullptr || FAILED(description(handle, &name)))
                name = nullptr;
            peb = ReadPointer(teb + TEB_PEB);
            std::printf("thread %p %p %p %ls\n", basic.teb,
                        reinterpret_cast<void*>(ReadPointer(teb + TEB_DEALLOCATION_STACK)),
                        reinterpret_cast<void*>(ReadPointer(teb + TEB_WINE_KERNEL_STACK)),
                        name != nullptr && *name != 0 ? name : L"-");
        }
        LocalFree(name);
        if (handle != nullptr)
            CloseHandle(handle);
    }
    if (peb != 0)
        PrintHeaps(ReadPointer(peb + PEB_PROCESS_HEAP));
    return 0;
}
