import type Pusher from "pusher-js";
import { setSocketIdSource } from "../api";
import { firstScreenPainted } from "../boot/first-screen";
import { settings } from "../config";
import { createChannelAuthorizer } from "./channel-authorizer";
import { createDeferredPush, type DeferredPush } from "./deferred-push";
import { installReconnectAnnouncer, installReconnectNudges } from "./reconnect";
import { attachSubscriptionLadder } from "./subscription-ladder";

async function openConnection(): Promise<Pusher> {
  const { default: PusherClient } = await import("pusher-js");
  /** Every channel handed out gets the subscription-retry ladder, also for direct subscribers. */
  class PushConnection extends PusherClient {
    override subscribe(name: string) {
      const channel = super.subscribe(name);
      attachSubscriptionLadder(channel, () => this.channel(name) === channel);
      return channel;
    }
  }
  const connection = new PushConnection(settings.pushKey, {
    cluster: "mt1",
    wsHost: settings.pushHost,
    wsPort: settings.pushPort,
    wssPort: settings.pushPort,
    forceTLS: settings.pushTls,
    // "ws" alone follows forceTLS. With "wss" enabled too, pusher-js opens a
    // second, TLS socket beside a plain one still connecting after 2 s (a loaded
    // machine at start): two sockets to one server, one bound to fail.
    enabledTransports: ["ws"],
    disableStats: true,
    activityTimeout: 30_000,
    pongTimeout: 10_000,
    channelAuthorization: { customHandler: createChannelAuthorizer(settings.apiBaseUrl) },
  });
  installReconnectAnnouncer(connection.connection, window);
  installReconnectNudges(connection, window, document);
  return connection;
}

/**
 * The page's single push connection. Channels are handed out at once; the
 * client's code loads and the socket opens once the first screen has painted,
 * at the first idle moment: its setup is no part of what that screen waits
 * for, and holders bound meanwhile are carried over. It is never closed by the
 * page, not even at sign-out.
 */
export const pushClient: DeferredPush = createDeferredPush();

setSocketIdSource(() => pushClient.connection.socket_id || undefined);

if (typeof window !== "undefined") {
  void firstScreenPainted().then(() =>
    requestIdleCallback(() => void openConnection().then((connection) => pushClient.attach(connection)), { timeout: 1000 }),
  );
}
