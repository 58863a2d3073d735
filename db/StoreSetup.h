// Creates an empty Tarvik store (the thirteen tables and the seed rows) on
// SQLite or MariaDB, through plain Qt SQL.
#pragma once

#include <QString>
#include <QStringList>

namespace tarvikdb {

// Creates the SQLite file, for its owner alone, with tables, seed rows
// (the password hashed) and statistics. Refuses,
// touching nothing, when a file is already there; leaves no file behind on
// failure.
bool createSqliteStore(const QString& path, QString* error);

// Creates database (letters, digits and '_' only) with tables and seed rows
// (the password hashed). The store is made whole out of sight and its
// tables then move into database at once: another set-up of the same store
// at the same moment finds it whole or not at all.
// With dropFirst an existing database of that name is dropped first;
// without it a database that already holds tables is refused untouched,
// with exists set (also when another set-up made it meanwhile).
bool createMariaDbDatabase(const QString& host, int port, const QString& user,
                           const QString& password, const QString& database, bool dropFirst,
                           QString* error, bool* exists = nullptr);

// On an existing Tarvik store (one that holds every table of the
// declarations but those added later), creates the later tables and the
// declared indexes it lacks, with the column an index comes with where it
// is declared so, and changes no stored value; the local file also has its
// statistics gathered afresh (the server keeps its own). Returns how many
// tables and indexes were added; -1 with error set when the store cannot be
// reached or is not a Tarvik store, which is then left untouched. A key
// column added to a table of the server's rewrites that table whole, its
// values as they were: rewritten, when given, gets the table's name.
int addMissingSqliteIndexes(const QString& path, QString* error);
int addMissingMariaDbIndexes(const QString& host, int port, const QString& user, const QString& password,
                             const QString& database, QString* error, QStringList* rewritten = nullptr);

// On an existing Tarvik store (checked by the functions above), the users'
// passwords that an earlier version kept as typed become salted hashes
// (Claves.h); no other value changes. The local file is first rebuilt
// (VACUUM), so that no page it freed before keeps an old password, and the
// rows are then rewritten with what they free zeroed. Returns how many were
// hashed; -1 with error set, and none hashed, when that failed.
int hashSqlitePasswords(const QString& path, QString* error);
int hashMariaDbPasswords(const QString& host, int port, const QString& user, const QString& password,
                         const QString& database, QString* error);

// Number of tables in database (0 when it does not exist), -1 on error.
int mariaDbTableCount(const QString& host, int port, const QString& user,
                      const QString& password, const QString& database, QString* error);

// Creates, in the program's folder, the picture folders where the article,
// client and supplier windows start their picture dialogs:
// "Imagenes/Articulos", "Imagenes/Clientes", "Imagenes/Proveedores". Folders
// already there are kept with what they hold.
bool createPictureFolders(const QString& programFolder, QString* error);

// The statements of the store's declarations for engine ("sqlite" or
// "mariadb"), followed by the seed rows when withSeed; empty for another
// engine.
QStringList statements(const QString& engine, bool withSeed);

// Splits a script into statements at ';' outside quotes, dropping "--"
// comments and empty statements.
QStringList splitStatements(const QString& script);

}  // namespace tarvikdb
