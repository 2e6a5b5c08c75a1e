import type { FastifyPluginAsync } from "fastify";
import { authOf, checkMembership, membershipOfRequest, requireAuth, requireMember } from "../auth/guards.js";
import { formatDate } from "../dates.js";
import { badRequest, forbidden, notFound } from "../errors.js";
import {
  enterpriseById,
  enterpriseByUuid,
  enterpriseRef,
  enterprisesOfUser,
  lastCompany,
  isCompleted,
  membershipOf,
  toWireEnterprise,
  type EnterpriseRow,
} from "../models/enterprises.js";
import { pendingInvitationsFor } from "../models/invitations.js";
import { DELETION_GRACE_DAYS, type UserRow } from "../models/users.js";
import { socketIdOf } from "../services.js";
import { asObject, isUuid, optInt, optText, type WireObject } from "../wire.js";

const PER_PAGE = 12;

/** A numbered page of a list, in the page's `PagedList` form. */
function paged<T>(items: T[], page: number) {
  const lastPage = Math.max(1, Math.ceil(items.length / PER_PAGE));
  const current = Math.min(Math.max(1, page), lastPage);
  return {
    data: items.slice((current - 1) * PER_PAGE, current * PER_PAGE),
    current_page: current,
    last_page: lastPage,
    per_page: PER_PAGE,
    total: items.length,
  };
}

const matches = (name: string, search: string | undefined) =>
  !search || name.toLowerCase().includes(search.toLowerCase());

const LAYOUT_KEYS = ["card_painel_size", "my_tasks_style", "my_calendar_style", "my_notes_style", "chats_style"];
const LAYOUT_VALUES = new Set(["sidebar", "modal", "full"]);
const DEFAULT_LAYOUT = Object.fromEntries(LAYOUT_KEYS.map((k) => [k, "sidebar"]));

export const enterpriseRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;
  const auth = { preHandler: requireAuth };

  const withRole = (user: UserRow, e: EnterpriseRow) => {
    const m = membershipOf(db, e.id, user.id);
    return toWireEnterprise(e, m?.role);
  };

  app.get<{ Params: { uuid: string } }>("/enterprise/:uuid/uuid", auth, async (request) => {
    const enterprise = isUuid(request.params.uuid) ? enterpriseByUuid(db, request.params.uuid) : undefined;
    if (!enterprise || enterprise.deleted_at) throw notFound("Empresa não encontrada.");
    const { role } = checkMembership(request, enterprise.id);
    return { enterprise: toWireEnterprise(enterprise, role), role };
  });

  app.get("/enterprise/user", auth, async (request) => {
    const { user } = authOf(request);
    const userId = optInt(asObject(request.query), "user_id");
    if (userId !== user.id) throw forbidden("Você só pode listar as suas empresas.");
    const enterprises = enterprisesOfUser(db, user.id).map(({ enterprise, role }) => ({
      ...toWireEnterprise(enterprise, role),
      default: enterprise.id === user.current_enterprise_id,
    }));
    return { enterprises };
  });

  // Without a query: the last company. With `enterprise_uuid`: whether the user still belongs to it (404 if not).
  app.get("/users/last-enterprise", auth, async (request) => {
    const { user } = authOf(request);
    const asked = optText(asObject(request.query), "enterprise_uuid");
    if (asked !== undefined) {
      const e = isUuid(asked) ? enterpriseByUuid(db, asked) : undefined;
      if (!e || !membershipOf(db, e.id, user.id)) throw notFound("Empresa não encontrada.");
      return { valid: true, enterprise: withRole(user, e) };
    }
    const invited = user.accepted_invite_enterprise_id;
    if (invited !== null && membershipOf(db, invited, user.id)) {
      const e = enterpriseById(db, invited) as EnterpriseRow;
      // Only ids here: the page reads the invitation notice when the answer names no company uuid.
      return { invite_accepted: true, invited_enterprise: enterpriseRef(e), current_enterprise: e.id };
    }
    const e = lastCompany(db, user);
    return {
      last_enterprise_uuid: e?.uuid ?? null,
      enterprise: e ? withRole(user, e) : null,
      current_enterprise: e?.id ?? null,
    };
  });

  app.post("/users/last-enterprise", auth, async (request) => {
    const { user } = authOf(request);
    const uuid = optText(asObject(request.body), "enterprise_uuid") ?? "";
    const e = isUuid(uuid) ? enterpriseByUuid(db, uuid) : undefined;
    if (!e || !membershipOf(db, e.id, user.id)) {
      const suggestion = enterprisesOfUser(db, user.id).find((m) => m.enterprise.id !== e?.id);
      throw forbidden("Você não faz parte desta empresa.", {
        data: { suggested_enterprise: suggestion ? toWireEnterprise(suggestion.enterprise, suggestion.role) : null },
      });
    }
    const seq = db.transaction(() => {
      db.prepare(
        "UPDATE users SET last_enterprise_id = ?, accepted_invite_enterprise_id = NULL, updated_at = ? WHERE id = ?",
      ).run(e.id, formatDate(clock.now()), user.id);
      return app.services.recordChange("users", user.id, "update", { last_enterprise_id: e.id });
    })();
    return { message: "Empresa registrada.", seq };
  });

  app.get("/users/verify-currents", auth, async (request) => {
    const { user } = authOf(request);
    const e = lastCompany(db, user);
    const current = { current_enterprise: e?.id ?? null, current_enterprise_uuid: e?.uuid ?? null };
    return { ...current, user: current };
  });

  app.post("/users/switch-enterprise", auth, async (request) => {
    const { user } = authOf(request);
    const id = optInt(asObject(request.body), "enterprise_id");
    if (id === undefined) throw badRequest("Campo enterprise_id ausente.");
    const { enterprise, role } = checkMembership(request, id);
    const seq = db.transaction(() => {
      db.prepare(
        `UPDATE users SET current_enterprise_id = ?, last_enterprise_id = ?, accepted_invite_enterprise_id = NULL,
           updated_at = ? WHERE id = ?`,
      ).run(enterprise.id, enterprise.id, formatDate(clock.now()), user.id);
      return app.services.recordChange("users", user.id, "update", { current_enterprise: enterprise.id });
    })();
    return { message: "Empresa alterada.", enterprise: toWireEnterprise(enterprise, role), seq };
  });

  app.get("/users/all-enterprises", auth, async (request) => {
    const { user } = authOf(request);
    const q = asObject(request.query);
    const page = optInt(q, "page") ?? 1;
    const now = clock.now();
    const memberships = enterprisesOfUser(db, user.id);
    const active = memberships.filter((m) => isCompleted(db, m.enterprise.id) && matches(m.enterprise.name, optText(q, "search_active")));
    const pending = memberships.filter((m) => !isCompleted(db, m.enterprise.id) && matches(m.enterprise.name, optText(q, "search_pending")));
    const since = formatDate(new Date(now.getTime() - DELETION_GRACE_DAYS * 86400_000));
    const restorable = (
      db
        .prepare("SELECT * FROM enterprises WHERE owner_id = ? AND deleted_at IS NOT NULL AND deleted_at > ? ORDER BY deleted_at DESC")
        .all(user.id, since) as EnterpriseRow[]
    ).filter((e) => matches(e.name, optText(q, "search_restore")));
    const invites = pendingInvitationsFor(db, user.email, now)
      .map((i) => ({ invitation: i, enterprise: enterpriseById(db, i.enterprise_id) as EnterpriseRow }))
      .filter(({ enterprise }) => matches(enterprise.name, optText(q, "search_invites")))
      .map(({ invitation, enterprise }) => ({
        uuid: invitation.uuid,
        role: invitation.role,
        email: invitation.email,
        expires_at: invitation.expires_at,
        enterprise: { id: enterprise.id, uuid: enterprise.uuid, name: enterprise.name, photo: enterprise.photo, color: enterprise.color },
      }));
    return {
      data: {
        enterprises: paged(active.map((m) => toWireEnterprise(m.enterprise, m.role)), page),
        enterprises_pending: paged(pending.map((m) => toWireEnterprise(m.enterprise, m.role)), page),
        enterprises_to_restore: paged(restorable.map((e) => toWireEnterprise(e, "owner")), page),
        pending_invites: paged(invites, page),
        connection_invites: [],
      },
    };
  });

  // Moves the company to the deleted list (restorable by its owner); owner only.
  app.delete<{ Params: { id: string } }>("/enterprise/:id", auth, async (request) => {
    const id = Number(request.params.id);
    if (!Number.isInteger(id)) throw notFound("Empresa não encontrada.");
    const { enterprise } = checkMembership(request, id, "owner");
    const stamp = formatDate(clock.now());
    const memberIds = db.prepare("SELECT user_id FROM enterprise_members WHERE enterprise_id = ?").pluck().all(id) as number[];
    const seq = db.transaction(() => {
      db.prepare("UPDATE enterprises SET deleted_at = ?, updated_at = ? WHERE id = ?").run(stamp, stamp, id);
      db.prepare("UPDATE users SET current_enterprise_id = NULL WHERE current_enterprise_id = ?").run(id);
      db.prepare("UPDATE users SET last_enterprise_id = NULL WHERE last_enterprise_id = ?").run(id);
      return app.services.recordChange("enterprises", id, "delete", { id, uuid: enterprise.uuid }, { enterpriseId: id });
    })();
    for (const memberId of memberIds) {
      const next = enterprisesOfUser(db, memberId)[0];
      app.services.trigger(
        app.services.channels.enterpriseUser(id, memberId),
        "enterprise.role.updated",
        { is_deleted: true, removed: true, suggested_enterprise: next ? toWireEnterprise(next.enterprise, next.role) : null },
        socketIdOf(request),
      );
    }
    return { message: "Empresa excluída.", seq };
  });

  const member = { preHandler: [requireAuth, requireMember()] };

  app.get("/enterprise/preferences", member, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    const { user } = authOf(request);
    const row = db
      .prepare("SELECT data FROM enterprise_preferences WHERE enterprise_id = ? AND user_id = ?")
      .get(enterprise.id, user.id) as { data: string } | undefined;
    return { data: { ...DEFAULT_LAYOUT, ...(row ? (JSON.parse(row.data) as WireObject) : {}) } };
  });

  app.put("/enterprise/preferences", member, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    const { user } = authOf(request);
    const body = asObject(request.body);
    const source = typeof body.preferences === "object" && body.preferences !== null ? asObject(body.preferences) : body;
    const next: Record<string, string> = { ...DEFAULT_LAYOUT };
    for (const key of LAYOUT_KEYS) {
      const value = optText(source, key);
      if (value !== undefined && LAYOUT_VALUES.has(value)) next[key] = value;
    }
    const seq = db.transaction(() => {
      db.prepare(
        `INSERT INTO enterprise_preferences (enterprise_id, user_id, data) VALUES (?, ?, ?)
         ON CONFLICT(enterprise_id, user_id) DO UPDATE SET data = excluded.data`,
      ).run(enterprise.id, user.id, JSON.stringify(next));
      return app.services.recordChange("enterprise_preferences", user.id, "update", next, { enterpriseId: enterprise.id });
    })();
    return { data: next, seq };
  });
};
