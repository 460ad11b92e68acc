#pragma once

#include <core/Schema.h>
#include <engine/Table.h>

#include <benchmark/benchmark.h>

// What a grid asks of the history cursor once it is open: the count for its
// scroll bar and the cells of the rows on screen. Shared by the history's
// benchmarks on table files and on a server, so both time the same reads.
constexpr int kScreenRows = 30;

inline void readScreen(engine::Table& log, int from)
{
    benchmark::DoNotOptimize(log.recordCount());
    for (int row = from; row < from + kScreenRows; ++row)
        for (const QString& f : {core::Field::Logon, core::Field::Time_Out, core::Field::Situation,
                                 core::Field::Job_Site})
            benchmark::DoNotOptimize(log.valueAt(row, f));
}
