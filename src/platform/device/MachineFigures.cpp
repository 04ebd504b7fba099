// Reading the machine's memory and processor figures from the system.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>

#include "platform/device/DeviceInfo.h"

namespace platform {
namespace {

int FiguresFrequencyFromCpufreq() {
  // The highest frequency the first processor can run at, in kHz.
  std::ifstream in("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
  long long khz = 0;
  if (in >> khz && khz > 0) return static_cast<int>(khz / 1000);
  return 0;
}

int FiguresFrequencyFromCpuinfo() {
  // The fastest "cpu MHz" line (virtual machines often have no cpufreq folder).
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  double best = 0.0;
  while (std::getline(in, line)) {
    if (line.rfind("cpu MHz", 0) != 0) continue;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    try {
      best = std::max(best, std::stod(line.substr(colon + 1)));
    } catch (const std::exception&) {
      // not a number: skip the line
    }
  }
  return static_cast<int>(best);
}

}  // namespace

MachineFigures ReadMachineFigures() {
  MachineFigures figures;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages > 0 && pageSize > 0) {
    figures.systemMemoryMB = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
  }
  figures.processorCount = static_cast<int>(std::thread::hardware_concurrency());
  figures.processorFrequencyMHz = FiguresFrequencyFromCpufreq();
  if (figures.processorFrequencyMHz == 0) figures.processorFrequencyMHz = FiguresFrequencyFromCpuinfo();
  return figures;
}

}  // namespace platform
