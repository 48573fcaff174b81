#pragma once
// The pace a table fills at while a read runs: the time each row appears in the model, the
// rows per second over the whole fill, and the slowdown, the rate of the first 1,000 rows
// over the rate of the last 1,000 (1 when a row costs the same however many are shown).

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <vector>

inline QApplication &offscreen_app(const char *name)
{
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(name), nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication a(argc, argv);
    return a;
}

inline void quiet_messages(QtMsgType, const QMessageLogContext &, const QString &) { }

class RowRate
{
public:
    static constexpr int window = 1000;

    // Counts the rows `model` announces from now on.
    void watch(const QAbstractItemModel *model)
    {
        times.clear();
        clock.start();
        QObject::disconnect(connection);
        connection = QObject::connect(model, &QAbstractItemModel::rowsInserted,
                                      [this](const QModelIndex &parent, int first, int last) {
                                          if (parent.isValid())
                                              return;
                                          const qint64 now = clock.nsecsElapsed();
                                          for (int r = first; r <= last; ++r)
                                              times.push_back(now);
                                      });
    }
    ~RowRate() { QObject::disconnect(connection); }

    int rows() const { return int(times.size()); }
    double seconds() const { return times.empty() ? 0 : times.back() / 1e9; }

    // The counters of one fill; false when it gave too few rows to compare.
    bool report(benchmark::State &state) const
    {
        const int n = rows();
        if (n < 2 * window)
            return false;
        const double first = window / (times[window - 1] / 1e9);
        const double last = window / ((times[size_t(n - 1)] - times[size_t(n - 1 - window)]) / 1e9);
        state.SetIterationTime(seconds());
        state.counters["rows"] = n;
        state.counters["rows_per_s"] = n / seconds();
        state.counters["first_rows_per_s"] = first;
        state.counters["last_rows_per_s"] = last;
        state.counters["slowdown"] = first / last;
        return true;
    }

private:
    QElapsedTimer clock;
    std::vector<qint64> times;
    QMetaObject::Connection connection;
};

// Each iteration fills `model` by `fill()`, which says whether the read completed, and reports
// its pace; an iteration that ends short of `rows` rows is an error.
template <typename Fill>
void measure_fill(benchmark::State &state, const QAbstractItemModel *model, int rows, Fill fill)
{
    RowRate rate;
    for (auto _ : state) {
        rate.watch(model);
        if (!fill() || model->rowCount() != rows) {
            state.SkipWithError("the read did not complete");
            break;
        }
        if (!rate.report(state)) {
            state.SkipWithError("too few rows to compare");
            break;
        }
    }
}
