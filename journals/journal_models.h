#pragma once

// Table models of the ten journals read over the maker's protocol. Each row holds the
// arrival number, the archive index, the operating time, the entry's time as UTC text and
// the event text; the voltage journal also the voltage at the event and the maximum or
// minimum reached. The network-quality journal gives one row per status bit that is set.

#include "common/common_table_model.h"
#include "journals/logs.h"

#include <QVariantMap>

class MakerJournalModel : public CommonTableModel
{
public:
    // The row or rows of one record map; a record without "ts" adds nothing.
    void insert_row(const QVariantMap &vm);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Columns 0 to 3 reorder the rows; the others leave them, still announcing a layout change.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    MakerJournalModel(Logs journal, QObject *parent);
    int column_count() const override;

private:
    void append(const QHash<int, QVariant> &row);

    const Logs journal_;
};

class TModel_U : public MakerJournalModel
{
public:
    explicit TModel_U(QObject *parent = nullptr) : MakerJournalModel(LOGS_U, parent) { }
};

class TModel_I : public MakerJournalModel
{
public:
    explicit TModel_I(QObject *parent = nullptr) : MakerJournalModel(LOGS_I, parent) { }
};

class TModel_rele : public MakerJournalModel
{
public:
    explicit TModel_rele(QObject *parent = nullptr) : MakerJournalModel(LOGS_RELE, parent) { }
};

class TModel_prog : public MakerJournalModel
{
public:
    explicit TModel_prog(QObject *parent = nullptr) : MakerJournalModel(LOGS_PROG, parent) { }
};

class TModel_ext : public MakerJournalModel
{
public:
    explicit TModel_ext(QObject *parent = nullptr) : MakerJournalModel(LOGS_EXT, parent) { }
};

class TModel_com : public MakerJournalModel
{
public:
    explicit TModel_com(QObject *parent = nullptr) : MakerJournalModel(LOGS_COM, parent) { }
};

class TModel_access : public MakerJournalModel
{
public:
    explicit TModel_access(QObject *parent = nullptr) : MakerJournalModel(LOGS_ACCESS, parent) { }
};

class TModel_diagnos : public MakerJournalModel
{
public:
    explicit TModel_diagnos(QObject *parent = nullptr) : MakerJournalModel(LOGS_DIAGNOS, parent) { }
};

class TModel_tg_pow : public MakerJournalModel
{
public:
    explicit TModel_tg_pow(QObject *parent = nullptr) : MakerJournalModel(LOGS_TG_POW, parent) { }
};

class TModel_Quality : public MakerJournalModel
{
public:
    explicit TModel_Quality(QObject *parent = nullptr) : MakerJournalModel(LOGS_QUALITY, parent) { }
};
