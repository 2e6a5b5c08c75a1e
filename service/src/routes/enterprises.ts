import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { authOf, membershipOfRequest, pathId, pathText } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { forbidden, notFound } from "../errors.js";
import {
  deleteCompany,
  enterpriseById,
  enterpriseByUuid,
  enterpriseRef,
  enterprisesOfUser,
  isCompleted,
  lastCompany,
  layoutPreferencesOf,
  memberIdsOf,
  membershipOf,
  restorableCompaniesOf,
  saveLayoutPreferences,
  toWireEnterprise,
  type EnterpriseRow,
} from "../models/enterprises.js";
import { pendingInvitationsFor } from "../models/invitations.js";
import { DELETION_GRACE_DAYS, setCurrentCompany, setLastCompany, type UserRow } from "../models/users.js";
import { socketIdOf } from "../services.js";
import { sendRestoreLink } from "./company-management.js";
import { receivedConnectionInvites } from "./enterprise-connections.js";
import { isUuid, wire } from "../wire.js";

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

const LAYOUT_KEYS = ["card_painel_size", "my_tasks_style", "my_calendar_style", "my_notes_style", "chats_style"] as const;
const DEFAULT_LAYOUT: Record<string, string> = Object.fromEntries(LAYOUT_KEYS.map((k) => [k, "sidebar"]));
// Unknown values fall back to the default layout rather than failing the whole save.
// The task details send each page family as {card_painel_size: mode}; older clients send the bare mode.
const LayoutMode = z.enum(["sidebar", "modal", "full"]);
const LayoutValue = z
  .union([LayoutMode, z.object({ card_painel_size: LayoutMode }).transform((v) => v.card_painel_size)])
  .optional()
  .catch(undefined);
const Layout = z.object(Object.fromEntries(LAYOUT_KEYS.map((k) => [k, LayoutValue])) as Record<(typeof LAYOUT_KEYS)[number], typeof LayoutValue>);
const LayoutBody = z.union([z.object({ preferences: Layout }), Layout]);

const CompanyQuery = z.object({ user_id: wire.int().optional() });
const LastCompanyQuery = z.object({ enterprise_uuid: z.string().trim().max(64).optional() });
const LastCompanyBody = z.object({ enterprise_uuid: z.string().trim().max(64).default("") });
const SwitchBody = z.object({ enterprise_id: wire.id() });
const search = z.string().max(120).optional();
const AllCompaniesQuery = z.object({
  page: wire.int().min(1).optional(),
  search_active: search,
  search_pending: search,
  search_restore: search,
  search_invites: search,
  search_connections: search,
});


export const enterpriseRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;
  const auth = { config: { access: "user" } } as const;

  const withRole = (user: UserRow, e: EnterpriseRow) => {
    const m = membershipOf(db, e.id, user.id);
    return toWireEnterprise(e, m?.role);
  };

  app.get<{ Params: { uuid: string } }>(
    "/enterprise/:uuid/uuid",
    { config: { access: { company: "member", from: pathText } } },
    async (request) => {
      const { enterprise, role } = membershipOfRequest(request);
      return { enterprise: toWireEnterprise(enterprise, role), role };
    },
  );

  app.get<{ Querystring: z.infer<typeof CompanyQuery> }>("/enterprise/user", { config: { access: "user", query: CompanyQuery } }, async (request) => {
    const { user } = authOf(request);
    if (request.query.user_id !== user.id) throw forbidden("Você só pode listar as suas empresas.");
    const enterprises = enterprisesOfUser(db, user.id).map(({ enterprise, role }) => ({
      ...toWireEnterprise(enterprise, role),
      default: enterprise.id === user.current_enterprise_id,
    }));
    return { enterprises };
  });

  // Without a query: the last company. With `enterprise_uuid`: whether the user still belongs to it (404 if not).
  app.get<{ Querystring: z.infer<typeof LastCompanyQuery> }>(
    "/users/last-enterprise",
    { config: { access: "user", query: LastCompanyQuery } },
    async (request) => {
    const { user } = authOf(request);
    const asked = request.query.enterprise_uuid;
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

  app.post<{ Body: z.infer<typeof LastCompanyBody> }>("/users/last-enterprise", { config: { access: "user", body: LastCompanyBody } }, async (request) => {
    const { user } = authOf(request);
    const uuid = request.body.enterprise_uuid;
    const e = isUuid(uuid) ? enterpriseByUuid(db, uuid) : undefined;
    if (!e || !membershipOf(db, e.id, user.id)) {
      const suggestion = enterprisesOfUser(db, user.id).find((m) => m.enterprise.id !== e?.id);
      throw forbidden("Você não faz parte desta empresa.", {
        data: { suggested_enterprise: suggestion ? toWireEnterprise(suggestion.enterprise, suggestion.role) : null },
      });
    }
    const seq = db.transaction(() => {
      setLastCompany(db, user.id, e.id, formatDate(clock.now()));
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

  app.post<{ Body: z.infer<typeof SwitchBody> }>(
    "/users/switch-enterprise",
    {
      config: {
        access: { company: "member", from: (request) => (request.body as z.infer<typeof SwitchBody>).enterprise_id },
        body: SwitchBody,
      },
    },
    async (request) => {
    const { user } = authOf(request);
    const { enterprise, role } = membershipOfRequest(request);
    const seq = db.transaction(() => {
      setCurrentCompany(db, user.id, enterprise.id, formatDate(clock.now()));
      return app.services.recordChange("users", user.id, "update", { current_enterprise: enterprise.id });
    })();
    return { message: "Empresa alterada.", enterprise: toWireEnterprise(enterprise, role), seq };
  });

  app.get<{ Querystring: z.infer<typeof AllCompaniesQuery> }>(
    "/users/all-enterprises",
    { config: { access: "user", query: AllCompaniesQuery } },
    async (request) => {
    const { user } = authOf(request);
    const q = request.query;
    const page = q.page ?? 1;
    const now = clock.now();
    const memberships = enterprisesOfUser(db, user.id);
    const active = memberships.filter((m) => isCompleted(db, m.enterprise.id) && matches(m.enterprise.name, q.search_active));
    const pending = memberships.filter((m) => !isCompleted(db, m.enterprise.id) && matches(m.enterprise.name, q.search_pending));
    const since = formatDate(new Date(now.getTime() - DELETION_GRACE_DAYS * 86400_000));
    const restorable = restorableCompaniesOf(db, user.id, since).filter((e) => matches(e.name, q.search_restore));
    const invites = pendingInvitationsFor(db, user, now)
      .map((i) => ({ invitation: i, enterprise: enterpriseById(db, i.enterprise_id) as EnterpriseRow }))
      .filter(({ enterprise }) => matches(enterprise.name, q.search_invites))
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
        connection_invites: paged(receivedConnectionInvites(app.services, user, q.search_connections), page),
      },
    };
  });

  // Moves the company to the deleted list (restorable by its owner); owner only.
  app.delete("/enterprise/:id", { config: { access: { company: "owner", from: pathId } } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    const id = enterprise.id;
    const stamp = formatDate(clock.now());
    const memberIds = memberIdsOf(db, id);
    const seq = db.transaction(() => {
      deleteCompany(db, id, stamp);
      return app.services.recordChange("enterprises", id, "delete", { id, uuid: enterprise.uuid }, { enterpriseId: id });
    })();
    sendRestoreLink(app.services, enterprise);
    for (const memberId of memberIds) {
      const next = enterprisesOfUser(db, memberId)[0];
      app.services.trigger(
        app.services.channels.enterpriseUser(id, memberId),
        "enterprise.role.updated",
        { is_deleted: true, removed: true, suggested_enterprise: next ? toWireEnterprise(next.enterprise, next.role) : null },
        socketIdOf(request),
      );
    }
    app.services.accessChanged(memberIds);
    return { message: "Empresa excluída.", seq };
  });

  const member = { config: { access: { company: "member" } } } as const;

  app.get("/enterprise/preferences", member, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    const { user } = authOf(request);
    return { data: { ...DEFAULT_LAYOUT, ...layoutPreferencesOf(db, enterprise.id, user.id) } };
  });

  app.put<{ Body: z.infer<typeof LayoutBody> }>(
    "/enterprise/preferences",
    { config: { access: { company: "member" }, body: LayoutBody } },
    async (request) => {
      const { enterprise } = membershipOfRequest(request);
      const { user } = authOf(request);
      const source: z.infer<typeof Layout> = "preferences" in request.body ? request.body.preferences : request.body;
      const next: Record<string, string> = { ...DEFAULT_LAYOUT };
      for (const key of LAYOUT_KEYS) {
        const value = source[key];
        if (value !== undefined) next[key] = value;
      }
      const seq = db.transaction(() => {
        saveLayoutPreferences(db, enterprise.id, user.id, next);
        return app.services.recordChange("enterprise_preferences", user.id, "update", next, { enterpriseId: enterprise.id });
      })();
      return { data: next, seq };
    },
  );
};
