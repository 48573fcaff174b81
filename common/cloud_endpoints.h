#pragma once

// Where the cloud service is: read through this interface so that tests point the login
// client, the updater and the reachability probe at a local server.

#include "common/seam.h"

#include <QString>

class CloudEndpoints
{
public:
    virtual ~CloudEndpoints();
    // The built-in authentication host (auth_server_host).
    virtual QString auth_host() const;
    // The cookie domain of the token cookie (cloud_cookie_domain).
    virtual QString cookie_domain() const;
    // Base address of the API and file service (cloud_api_base_url).
    virtual QString api_base_url() const;
};

using CloudEndpointsSeam = Seam<CloudEndpoints, CloudEndpoints>;

inline const CloudEndpoints &cloud_endpoints()
{
    return CloudEndpointsSeam::current();
}
