import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { authOf, membershipOfRequest, pathId } from "../auth/access.js";
import { addSeconds, formatDate } from "../dates.js";
import { enterprisesOfUser, presenceOf } from "../models/enterprises.js";
import { connectionStates, dropConnection, dropStaleConnections, reportConnection, setDnd, setPresence } from "../models/notifications.js";
import { userById } from "../models/users.js";

/** A connection not heard from for three heartbeats has gone away without saying goodbye. */
const STALE_SECONDS = 90;
const ConnectionId = z.string("connection_id é obrigatório.").trim().min(1, "connection_id é obrigatório.").max(64, "connection_id inválido.");
const Heartbeat = z.object({
  connection_id: ConnectionId,
  device: z.enum(["desktop", "web"], "Dispositivo inválido."),
  state: z.enum(["active", "idle"], "Estado inválido."),
});
const Disconnect = z.object({ connection_id: ConnectionId });
const Dnd = z.object({ dnd: z.boolean("dnd deve ser verdadeiro ou falso.") });
const user = { access: "user" } as const;

/** Online while any connection is active, away while all are idle, offline without any. */
function statusOf(states: { state: string }[]): { status: string; away_type: string | null } {
  if (states.some((s) => s.state === "active")) return { status: "online", away_type: null };
  if (states.length > 0) return { status: "absent", away_type: "idle" };
  return { status: "offline", away_type: null };
}

export const presenceRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, channels } = app.services;

  // The company's presence snapshot: every member's last known status.
  app.get("/presence/enterprise/:id", { config: { access: { company: "member", from: pathId } } }, async (request) => ({
    users: presenceOf(db, membershipOfRequest(request).enterprise.id),
  }));

  /** Recomputes the caller's status and tells them and their companies when it changed. */
  const settle = (userId: number, force = false) => {
    dropStaleConnections(db, userId, formatDate(addSeconds(clock.now(), -STALE_SECONDS)));
    const before = userById(db, userId)!;
    const next = statusOf(connectionStates(db, userId));
    if (!force && before.status === next.status && before.away_type === next.away_type) return next;
    setPresence(db, userId, next.status, next.away_type);
    const dnd = before.dnd === 1;
    app.services.trigger(channels.user(userId), "presence.updated", { ...next, dnd });
    // Colleagues see someone in do-not-disturb as offline.
    const shown = dnd ? "offline" : next.status;
    for (const { enterprise } of enterprisesOfUser(db, userId)) {
      app.services.trigger(channels.enterprise(enterprise.id), "toggle.user.status", { user_id: userId, user_name: before.name, status: shown });
    }
    return next;
  };

  app.post<{ Body: z.infer<typeof Heartbeat> }>("/presence/heartbeat", { config: { ...user, body: Heartbeat } }, async (request) => {
    const userId = authOf(request).user.id;
    const { connection_id, device, state } = request.body;
    reportConnection(db, userId, connection_id, device, state, formatDate(clock.now()));
    return settle(userId);
  });

  app.post<{ Body: z.infer<typeof Disconnect> }>("/presence/disconnect", { config: { ...user, body: Disconnect } }, async (request) => {
    const userId = authOf(request).user.id;
    dropConnection(db, userId, request.body.connection_id);
    return settle(userId);
  });

  app.post<{ Body: z.infer<typeof Dnd> }>("/presence/dnd", { config: { ...user, body: Dnd } }, async (request) => {
    const userId = authOf(request).user.id;
    setDnd(db, userId, request.body.dnd);
    settle(userId, true);
    return { dnd: request.body.dnd };
  });

  // What the service knows of the caller's open connections (their own only).
  app.get("/presence/connections", { config: user }, async (request) => ({ data: connectionStates(db, authOf(request).user.id) }));
};
