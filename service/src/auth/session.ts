import type { FastifyRequest } from "fastify";
import type { Services } from "../services.js";
import { roleOf } from "../models/enterprises.js";
import { preferencesOf, toWireUser, type UserRow } from "../models/users.js";
import { formatDate } from "../dates.js";
import { createUserSession, issueToken } from "../models/tokens.js";

export function platformOf(request: FastifyRequest): string {
  const value = request.headers["x-app-platform"];
  return value === "desktop" ? "desktop" : "web";
}

export function appVersionOf(request: FastifyRequest): string | null {
  const value = request.headers["x-app-version"];
  return typeof value === "string" && value.length <= 40 ? value : null;
}

export function wireSession(s: { id: number; platform: string; created_at: string }) {
  return { id: s.id, platform: s.platform, created_at: s.created_at };
}

/**
 * Signs the user in: a new UserSession and bearer token, answered as the
 * `AuthSession` the page stores.
 */
export function startSession(services: Services, request: FastifyRequest, user: UserRow) {
  const { db, clock, settings } = services;
  const now = clock.now();
  const platform = platformOf(request);
  const sessionId = createUserSession(db, now, user.id, platform, appVersionOf(request));
  const token = issueToken(db, now, user.id, sessionId, settings.tokenTtlSeconds);
  const role = user.current_enterprise_id === null ? null : (roleOf(db, user.current_enterprise_id, user.id) ?? null);
  return {
    token,
    token_type: "Bearer",
    expires_in: settings.tokenTtlSeconds,
    user: toWireUser(db, user),
    role,
    permissions: [] as string[],
    user_session: wireSession({ id: sessionId, platform, created_at: formatDate(now) }),
    preferences: preferencesOf(user),
  };
}
