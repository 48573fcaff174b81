#!/usr/bin/env bash
# A RabbitMQ broker for the tests, run without a service manager: all its state in one
# folder, its listeners on free loopback ports, a test CA with a server certificate for
# 127.0.0.1 and localhost, a second CA that signed nothing the broker shows. Each state
# folder gets a node name and a port mapper (epmd) of its own, so brokers of two build trees
# on one machine never see or stop each other.
#   broker.sh start DIR      make certificates, start the broker, add the vhost and user
#   broker.sh stop DIR       stop the broker and its epmd
#   broker.sh ctl DIR ARGS   rabbitmqctl against the broker
# DIR/broker.env then holds the ports, the user and the certificate paths.
set -euo pipefail

cmd=${1:?start, stop or ctl}
dir=${2:?state folder}
shift 2

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

load_env() {
  # shellcheck disable=SC1091
  set -a; . "$dir/broker.env"; set +a
}

make_certs() {
  local c="$dir/certs"
  mkdir -p "$c"
  # EC keys for the CAs and the server: an RSA key costs seconds on a loaded machine. The
  # client key stays RSA, as the program loads it.
  local ec=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1)
  for ca in ca other_ca; do
    openssl req -x509 "${ec[@]}" -nodes -days 30 -subj "/CN=Test $ca" \
      -keyout "$c/$ca.key" -out "$c/$ca.pem" 2>/dev/null
  done
  openssl req "${ec[@]}" -nodes -subj "/CN=localhost" \
    -keyout "$c/server.key" -out "$c/server.csr" 2>/dev/null
  # DNS:127.0.0.1 too: librabbitmq's host check reads DNS names only.
  printf 'subjectAltName=DNS:localhost,DNS:127.0.0.1,IP:127.0.0.1\nextendedKeyUsage=serverAuth\n' \
    > "$c/server.ext"
  openssl x509 -req -in "$c/server.csr" -CA "$c/ca.pem" -CAkey "$c/ca.key" -CAcreateserial \
    -days 30 -extfile "$c/server.ext" -out "$c/server.pem" 2>/dev/null
  openssl req -newkey rsa:2048 -nodes -subj "/CN=configurator" \
    -keyout "$c/client.key" -out "$c/client.csr" 2>/dev/null
  printf 'extendedKeyUsage=clientAuth\n' > "$c/client.ext"
  openssl x509 -req -in "$c/client.csr" -CA "$c/ca.pem" -CAkey "$c/ca.key" -CAcreateserial \
    -days 30 -extfile "$c/client.ext" -out "$c/client.pem" 2>/dev/null
  chmod 600 "$c"/*.key
}

# True once something listens on 127.0.0.x port $2 ($1 the host).
listening() {
  (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null
}

start() {
  # A broker left over by an interrupted run goes first.
  if [ -f "$dir/broker.env" ]; then (stop) || true; fi
  rm -rf "$dir"
  mkdir -p "$dir/home" "$dir/mnesia" "$dir/log"
  make_certs
  local amqp amqps amqps2 dist epmd_port node user=lumo password=Br0ker-Secret-7391
  amqp=$(free_port); amqps=$(free_port); amqps2=$(free_port); dist=$(free_port); epmd_port=$(free_port)
  node="rabbit-$(printf '%s' "$dir" | sha1sum | cut -c1-12)@localhost"
  cat > "$dir/rabbitmq.conf" <<CONF
listeners.tcp.default = 127.0.0.1:$amqp
listeners.ssl.default = 127.0.0.1:$amqps
listeners.ssl.other = 127.0.0.2:$amqps2
ssl_options.cacertfile = $dir/certs/ca.pem
ssl_options.certfile = $dir/certs/server.pem
ssl_options.keyfile = $dir/certs/server.key
ssl_options.verify = verify_peer
ssl_options.fail_if_no_peer_cert = false
loopback_users = none
# The vhost and user of the tests, made by the first boot itself: every rabbitmqctl call
# boots an Erlang VM of its own, which takes seconds on a loaded machine.
default_vhost = /api
default_user = $user
default_pass = $password
default_permissions.configure = .*
default_permissions.read = .*
default_permissions.write = .*
default_user_tags.administrator = false
log.console = false
log.file.level = warning
CONF
  echo '[].' > "$dir/enabled_plugins"
  cat > "$dir/broker.env" <<ENV
HOME=$dir/home
RABBITMQ_MNESIA_BASE=$dir/mnesia
RABBITMQ_LOG_BASE=$dir/log
RABBITMQ_NODENAME=$node
RABBITMQ_NODE_IP_ADDRESS=127.0.0.1
RABBITMQ_NODE_PORT=$amqp
RABBITMQ_DIST_PORT=$dist
RABBITMQ_PID_FILE=$dir/rabbit.pid
RABBITMQ_CONFIG_FILE=$dir/rabbitmq.conf
RABBITMQ_ENABLED_PLUGINS_FILE=$dir/enabled_plugins
ERL_EPMD_ADDRESS=127.0.0.1
ERL_EPMD_PORT=$epmd_port
RABBITMQ_SCHEDULER_BIND_TYPE=u
RABBITMQ_SERVER_ADDITIONAL_ERL_ARGS="+S 2:2 +SDcpu 1:1 +SDio 2 +sbwt none +sbwtdcpu none +sbwtdio none"
RABBITMQ_CTL_ERL_ARGS="+S 1:1 +SDcpu 1:1 +SDio 1 +sbwt none +sbwtdcpu none +sbwtdio none"
BROKER_AMQP_PORT=$amqp
BROKER_AMQPS_PORT=$amqps
BROKER_AMQPS_OTHER_PORT=$amqps2
BROKER_USER=$user
BROKER_PASSWORD=$password
BROKER_CERTS=$dir/certs
ENV
  load_env
  # Our own epmd in the foreground of a background job, so stop can end exactly this one.
  setsid epmd -address 127.0.0.1 -port "$epmd_port" > "$dir/log/epmd.out" 2>&1 < /dev/null &
  echo $! > "$dir/epmd.pid"
  for _ in $(seq 1 50); do epmd -port "$epmd_port" -names > /dev/null 2>&1 && break; sleep 0.1; done
  setsid /usr/lib/rabbitmq/bin/rabbitmq-server > "$dir/log/server.out" 2>&1 < /dev/null &
  echo $! > "$dir/server.pid"
  # Ready once all three listeners accept: they open at the end of the boot, after the
  # vhost and user exist. A server that dies on the way ends the wait at once.
  local deadline=$((SECONDS + 100)) up=0
  while [ "$SECONDS" -lt "$deadline" ]; do
    if listening 127.0.0.1 "$amqp" && listening 127.0.0.1 "$amqps" && listening 127.0.0.2 "$amqps2"; then
      up=1
      break
    fi
    kill -0 "$(cat "$dir/server.pid")" 2>/dev/null || break
    sleep 0.2
  done
  if [ "$up" -ne 1 ]; then
    echo "broker did not come up within 100 s" >&2
    cat "$dir/log/server.out" >&2
    tail -n 30 "$dir"/log/*.log >&2 2>/dev/null || true
    (stop) || true
    exit 1
  fi
  echo "broker up: amqp $amqp, amqps $amqps"
}

ctl() {
  /usr/lib/rabbitmq/bin/rabbitmqctl -q "$@"
}

# Ends the process of pid file $1 (TERM, then KILL after 10 s) and removes the file.
end_pid() {
  [ -f "$1" ] || return 0
  local pid
  pid=$(cat "$1")
  if [ -n "$pid" ]; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$1"
}

stop() {
  [ -f "$dir/broker.env" ] || exit 0
  load_env
  end_pid "$RABBITMQ_PID_FILE"
  # Whatever the server's session still holds (its launcher, helpers of a failed start).
  if [ -f "$dir/server.pid" ]; then
    kill -KILL -- "-$(cat "$dir/server.pid")" 2>/dev/null || true
    rm -f "$dir/server.pid"
  fi
  end_pid "$dir/epmd.pid"
}

case "$cmd" in
  start) start ;;
  stop) stop ;;
  ctl) load_env; ctl "$@" ;;
  *) echo "unknown command $cmd" >&2; exit 2 ;;
esac
