import { createHash } from "node:crypto";
import type { FastifyPluginAsync } from "fastify";
import { hmacSha256Hex, safeEqual } from "../crypto.js";
import { HttpError } from "../errors.js";
import { asObject, optText } from "../wire.js";

/** The string a Pusher REST request signs: method, path and the sorted query without the signature. */
export function restSigningString(method: string, path: string, query: Record<string, string>): string {
  const params = Object.keys(query)
    .filter((k) => k !== "auth_signature")
    .sort()
    .map((k) => `${k}=${query[k]}`)
    .join("&");
  return `${method}\n${path}\n${params}`;
}

const MAX_CLOCK_SKEW_SECONDS = 600;

/**
 * The Pusher HTTP API's event trigger, POST /apps/{app_id}/events, for
 * back-end tools that speak the protocol; requests are signed with the push
 * secret exactly as Pusher signs them.
 */
export const pushRestRoutes: FastifyPluginAsync = async (app) => {
  const { settings, push, clock } = app.services;
  // body_md5 signs the bytes as sent, so this plugin keeps them beside the parsed body.
  const rawBodies = new WeakMap<object, string>();
  app.removeContentTypeParser("application/json");
  app.addContentTypeParser("application/json", { parseAs: "string" }, (request, body, done) => {
    rawBodies.set(request, body as string);
    try {
      done(null, JSON.parse(body as string));
    } catch {
      done(Object.assign(new Error("Invalid JSON"), { statusCode: 400 }), undefined);
    }
  });

  app.post<{ Params: { appId: string }; Querystring: Record<string, string> }>("/apps/:appId/events", async (request) => {
    if (request.params.appId !== settings.pushAppId) throw new HttpError(404, "Unknown app");
    const query = request.query;
    const raw = rawBodies.get(request) ?? "";
    const timestamp = Number(query.auth_timestamp);
    const expected = hmacSha256Hex(settings.pushSecret, restSigningString("POST", `/apps/${settings.pushAppId}/events`, query));
    const fresh = Number.isFinite(timestamp) && Math.abs(clock.nowMs() / 1000 - timestamp) <= MAX_CLOCK_SKEW_SECONDS;
    const bodyMatches = query.body_md5 === createHash("md5").update(raw).digest("hex");
    if (query.auth_key !== settings.pushKey || !fresh || !bodyMatches || !safeEqual(query.auth_signature ?? "", expected)) {
      throw new HttpError(401, "Invalid signature");
    }
    const body = asObject(request.body);
    const name = optText(body, "name");
    const channels = Array.isArray(body.channels) ? body.channels.filter((c): c is string => typeof c === "string") : [];
    const single = optText(body, "channel");
    if (single) channels.push(single);
    if (!name || channels.length === 0) throw new HttpError(400, "name and channels are required");
    push.trigger(channels, name, typeof body.data === "string" ? body.data : JSON.stringify(body.data ?? {}), optText(body, "socket_id"));
    return {};
  });
};
