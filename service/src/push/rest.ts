import { createHash } from "node:crypto";
import type { FastifyPluginAsync } from "fastify";
import { hmacSha256Hex, safeEqual } from "../crypto.js";
import { HttpError } from "../errors.js";
import { z } from "zod";
import { parseWith } from "../wire.js";

const TriggerBody = z.object({
  name: z.string().min(1, "name and channels are required").max(200),
  channels: z.array(z.string().max(200)).max(100).default([]),
  channel: z.string().max(200).optional(),
  data: z.unknown().optional(),
  socket_id: z.string().max(64).optional(),
});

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

  app.post<{ Params: { appId: string }; Querystring: Record<string, string> }>("/apps/:appId/events", { config: { access: "public" } }, async (request) => {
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
    // Read only once the signature holds: unsigned requests learn nothing about the body's form.
    const body = parseWith(TriggerBody, request.body);
    const channels = body.channel ? [...body.channels, body.channel] : body.channels;
    if (channels.length === 0) throw new HttpError(400, "name and channels are required");
    push.trigger(channels, body.name, typeof body.data === "string" ? body.data : JSON.stringify(body.data ?? {}), body.socket_id);
    return {};
  });
};
