/*
 * Plays a meter connector by signals alone and logs into a Script held by reference, which must
 * outlive the connector because even the destructor writes to it.
 */
#include "tests/support/fakes/scripted_connector.h"

ScriptedConnector::ScriptedConnector(Script &s, QObject *parent) : DeviceConnector(parent), script(s)
{
    ++script.made;
}

ScriptedConnector::~ScriptedConnector()
{
    ++script.deleted;
}

void ScriptedConnector::connect_to_device()
{
    script.connected << modem_id;
    // Set for a silent meter too, so a later disconnect still emits signal_disconnect.
    open = true;
    emit signal_timeout_disconnect_start(script.attempt_time_ms);
    if (!script.silent.contains(modem_id))
        emit signal_connect(client_address, password);
}

void ScriptedConnector::disconnect_from_device()
{
    if (!open)
        return;
    open = false;
    emit signal_disconnect();
}

void ScriptedConnector::send_to_device(QByteArray data)
{
    script.sent << data;
}
