import type { ChannelAuthorizationCallback, ChannelAuthorizationHandler } from "pusher-js";
import { getStoredToken, resolveTabEnterpriseUuid } from "../api";

/**
 * Authorises private and presence channels through the service's
 * /broadcasting/auth. Any JSON answer goes to the connection as the
 * authorisation (the service's refusal included); only a failed request or a
 * body that is not JSON is an authorisation error.
 */
export function createChannelAuthorizer(apiBaseUrl: string, fetchImpl: typeof fetch = (...args) => fetch(...args)) {
  const authorize: ChannelAuthorizationHandler = (params, callback) => {
    const headers: Record<string, string> = { "Content-Type": "application/json" };
    const token = getStoredToken();
    if (token) headers.Authorization = `Bearer ${token}`;
    const enterpriseUuid = resolveTabEnterpriseUuid();
    if (enterpriseUuid) headers["X-Enterprise-Id"] = enterpriseUuid;
    fetchImpl(`${apiBaseUrl}/broadcasting/auth`, {
      method: "POST",
      headers,
      body: JSON.stringify({ socket_id: params.socketId, channel_name: params.channelName }),
    })
      .then((answer) => answer.json())
      .then(
        (body: unknown) => callback(null, body as Parameters<ChannelAuthorizationCallback>[1]),
        (failure: unknown) =>
          callback(failure instanceof Error ? failure : new Error(String(failure)), null),
      );
  };
  return authorize;
}
