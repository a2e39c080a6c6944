// Reporting what a step of the run has found.
#include "discovery/bindscan/run.h"

namespace norvessa::bindscan {

void Run::report(std::span<const tagDISCDEVICE> records) {
    Records fresh;
    for (const tagDISCDEVICE& record : records) {
        const bool repeat = settings.checkForDuplicates && !reported.insert(record.address).second;
        log.device(repeat ? texts::duplicate : texts::device, record);
        if (!repeat)
            fresh.push_back(record);
    }
    delivery.deliver(fresh);
}

}
