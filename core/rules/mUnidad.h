// One unit of work on the store: what it writes is stored together or not
// at all. Every subsystem's units go through here.
#pragma once

#include "adodb.h"

#include <functional>

// Runs cuerpo in a unit on the program's connection: true from cuerpo
// commits, false rolls back; an error rolls back and is thrown on. Inside
// an open unit it joins it, and a failure gives the whole outer unit up.
// cuerpo shows no message and asks nothing: the unit holds its locks
// until it ends.
bool EnUnidad(const std::function<bool(ado::Connection&)>& cuerpo);

// The same for a caller that reports failures itself: false when an error
// rolled the unit back, which then lands in Err; a cuerpo that gives up
// rolls back and still gives true. The busy cursor shows while it runs.
//
// A unit of its own (none open around it) that meets a deadlock, or on a
// cluster another node's commit of the same rows (err::Deadlock), runs
// again after a short random pause, up to kIntentosUnidad times in all:
// cuerpo must start afresh on each run.
constexpr int kIntentosUnidad = 20;
bool EnTransaccion(const std::function<bool(ado::Connection&)>& cuerpo);

// Test hook: the pause in ms before the run after run intento; empty gives
// the random one back.
void FijarPausaUnidad(std::function<int(int intento)> pausa);

// ---- marks ----
//
// A unit whose commit may go unanswered (the server stops after its last
// write, before it answers the COMMIT) stores with its work a mark made for
// that one press of the clerk's, with what the work was stored under. Once
// the store answers again, looking for the mark tells whether that very
// unit was stored, whatever other workstations stored meanwhile.

// A mark no other unit has.
QString NuevaMarca();

// EnTransaccion that stores marca with cuerpo's work, once cuerpo has done
// it (cuerpo sets referencia: what the work was stored under, an invoice
// number). An empty marca is stored nowhere, and a store the set-up has not
// given the table of marks keeps none.
bool EnTransaccionMarcada(const QString& marca, const std::function<bool(ado::Connection&, QString& referencia)>& cuerpo);

// After the unit marked marca failed: whether its commit went unconfirmed
// with the mark written beside its work, so that its fate can be found.
bool SinConfirmar(const QString& marca);

struct DestinoMarca {
    enum class Estado { Guardada, NoGuardada, Desconocido };
    Estado estado = Estado::Desconocido;
    QString referencia;  // Guardada: what the unit stored its work under
};

// Looks for marca once the unit that wrote it has ended on the server (a
// locking read waits for it there); Desconocido, with the failure in Err,
// while the store does not answer.
DestinoMarca BuscarMarca(const QString& marca);

// What a window keeps of its marked unit whose commit went unconfirmed, and
// what it tells the clerk, until the store says whether it was stored.
class UnidadPendiente {
public:
    // The work as the messages name it: nombre with %1 for what it is stored
    // under ("la factura %1"), referencia what %1 stands for until the store
    // tells, the gender of the work for its participle, and the button that
    // runs it.
    struct Trabajo {
        QString nombre;
        QString referencia;
        bool femenino = true;
        QString boton;
    };

    bool activa() const { return !marca_.isEmpty(); }
    // After the unit marked marca failed: when its commit went unconfirmed,
    // keeps the mark and tells the clerk that pressing the button again
    // finds out; false for any other failure, which the caller reports.
    bool Retener(const QString& marca, const Trabajo& trabajo);
    // Looks for the kept mark: Guardada (with what it was stored under) and
    // NoGuardada are told and end the wait; Desconocido is told and keeps it.
    DestinoMarca Resolver();
    // The window closes with the mark kept: it is looked for a last time and
    // what became of the work is told, or that it must be looked for before
    // it is done again.
    void AlCerrar();

private:
    DestinoMarca Resolver(bool cerrando);

    QString marca_;
    Trabajo trabajo_;
};
