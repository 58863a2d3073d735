// Store writes and commits that fail on purpose, until the end of the
// scope, for the tests of what a failed unit leaves behind.
#pragma once

#include "adodb.h"

#include <QString>

namespace escrituras {

// The enLaEscritura-th write to the store fails; cuenta counts them all.
struct FalloEnEscritura {
    int cuenta = 0;
    explicit FalloEnEscritura(int enLaEscritura)
    {
        ado::Connection::setWriteHook([this, enLaEscritura](const QString&) {
            if (++cuenta == enLaEscritura)
                throw ado::Error{3000, QStringLiteral("fallo de escritura simulado")};
        });
    }
    ~FalloEnEscritura() { ado::Connection::setWriteHook({}); }
    FalloEnEscritura(const FalloEnEscritura&) = delete;
    FalloEnEscritura& operator=(const FalloEnEscritura&) = delete;
};

// Every write whose statement starts with comienzo fails.
struct FalloAlEscribir {
    explicit FalloAlEscribir(const QString& comienzo)
    {
        ado::Connection::setWriteHook([comienzo](const QString& sql) {
            if (sql.startsWith(comienzo, Qt::CaseInsensitive))
                throw ado::Error{3000, QStringLiteral("fallo de escritura simulado")};
        });
    }
    ~FalloAlEscribir() { ado::Connection::setWriteHook({}); }
};

// The answer to every commit is lost on its way back until the end of the
// scope: before the store carried the commit out (nothing stored) or after
// (stored), reported as a server that stopped answering reports it.
struct RespuestaPerdida {
    explicit RespuestaPerdida(bool despuesDeGuardar)
    {
        ado::Connection::setCommitHook([despuesDeGuardar](bool respondido) {
            if (respondido == despuesDeGuardar)
                throw ado::Error{2013, QStringLiteral("Lost connection to server during query"), ado::Fault::Unconfirmed};
        });
    }
    ~RespuestaPerdida() { ado::Connection::setCommitHook({}); }
    RespuestaPerdida(const RespuestaPerdida&) = delete;
    RespuestaPerdida& operator=(const RespuestaPerdida&) = delete;
};

}  // namespace escrituras
