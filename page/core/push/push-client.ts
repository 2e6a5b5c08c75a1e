import Pusher, { type Channel } from "pusher-js";
import { setSocketIdSource } from "../api";
import { settings } from "../config";
import { createChannelAuthorizer } from "./channel-authorizer";
import { installReconnectAnnouncer, installReconnectNudges } from "./reconnect";
import { attachSubscriptionLadder } from "./subscription-ladder";

/** Every channel handed out gets the subscription-retry ladder, also for direct subscribers. */
class PushConnection extends Pusher {
  override subscribe(name: string): Channel {
    const channel = super.subscribe(name);
    attachSubscriptionLadder(channel, () => this.channel(name) === channel);
    return channel;
  }
}

/**
 * The page's single push connection. It opens as soon as the page is ready
 * and is never closed by the page, not even at sign-out.
 */
export const pushClient: Pusher = new PushConnection(settings.pushKey, {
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

setSocketIdSource(() => pushClient.connection.socket_id || undefined);

if (typeof window !== "undefined") {
  installReconnectAnnouncer(pushClient.connection, window);
  installReconnectNudges(pushClient, window, document);
}
