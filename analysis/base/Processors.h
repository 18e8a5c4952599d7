#pragma once

// The number of processors this process may run on: its CPU affinity mask, which a batch
// scheduler or taskset narrows (a job given 4 CPUs of a 64-processor host gets 4), never the
// host's whole count. At least 1.
int UsableProcessorCount();
