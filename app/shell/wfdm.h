#pragma once
// TWFDM: the program's data module. It owns the database components and, when
// created by the main block, configures the framework for this program: names,
// expected database version, user folder, database components, help files,
// dictionary titles, logged event types, profiles and rights; then the
// configuration's start step, the edit-panel dialogs and the tray icon.
// The databases are linked later, by the main window's first activation.
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QObject>

class QWidget;

class TWFDM : public QObject {
    Q_OBJECT
public:
    // Runs DataModuleCreate. applicationWindow becomes the owner of the
    // dialogs library's forms (the configuration's start step).
    explicit TWFDM(QWidget* applicationWindow = nullptr);
    ~TWFDM() override;
    TWFDM(const TWFDM&) = delete;
    TWFDM& operator=(const TWFDM&) = delete;

    // Main database (dialect 3) with the framework's tool query.
    tdb::Database pFIBDatabase1;
    tdb::Transaction pFIBTransaction1;
    tdb::Query pFIBQueryP1;
    // Photo database (dialect 1).
    tdb::Database pFIBDatabaseFOTO;
    tdb::Transaction pFIBTransactionFOTO;
    tdb::Query pFIBQueryFOTO;
    // Files database (dialect 1), not in use in this program.
    tdb::Database pFIBDatabaseFILE;
    tdb::Transaction pFIBTransactionFILE;
    tdb::Query pFIBQueryFILE;
    // Plan board and statistics reads, each on its own transaction of the main database.
    tdb::Transaction pFIBTransaction2;
    tdb::Transaction pFIBTransaction3;
    tdb::DataSet pFIBDataSetPB;
    tdb::DataSet pFIBDataSet_HD;

    // The creation event: the configuration, then the start calls.
    void DataModuleCreate();

    // Called once when a database of the module finds its connection lost.
    // With the configuration's DB.AutoReconnect on, the database attaches
    // again at its next transaction start. The operation that met the lost
    // connection is never made to look successful: the layer's error goes on
    // to its caller (a statement helper returns its default value).
    void pFibErrorHandler1FIBErrorEvent(tdb::Database& db);

private:
    QWidget* applicationWindow_;
};

// The data module of the run, created by the main block; null before.
extern TWFDM* WFDM;
