/*
 * Supplies the cloud service's addresses from the program's constants, converted at each call; a
 * subclass can override them one by one.
 */
#include "common/cloud_endpoints.h"

#include "common/constants.h"

CloudEndpoints::~CloudEndpoints() = default;

QString CloudEndpoints::auth_host() const
{
    return QString::fromStdString(auth_server_host);
}

QString CloudEndpoints::cookie_domain() const
{
    return QString::fromStdString(cloud_cookie_domain);
}

QString CloudEndpoints::api_base_url() const
{
    return QString::fromStdString(cloud_api_base_url);
}
