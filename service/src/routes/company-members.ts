import { randomUUID } from "node:crypto";
import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, cardRightsFor, environmentRoleFor, membershipOfRequest, pathId, pathText } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { forbidden, notFound } from "../errors.js";
import { environmentById } from "../models/boards.js";
import { cardById } from "../models/cards.js";
import { formerMemberOf, formerMembersOf, membersOf, type MemberRow } from "../models/company-members.js";
import { enterpriseById, enterpriseRef, membershipOf, ROLE_RANK, type EnterpriseRow } from "../models/enterprises.js";
import {
  acceptInvitation,
  closeInvitation,
  extendInvitation,
  INVITATION_DAYS,
  insertInvitation,
  invitationByUuid,
  invitationsOfCompany,
  invitedEnvironmentNames,
  pendingInvitationOf,
  pendingInvitationsFor,
  renewInvitation,
  revokeInvitation,
  setInvitedEnvironments,
} from "../models/invitations.js";
import { collaboratorsOf, recentActivityOf, recentCardsOf, sharedEnvironmentsOf } from "../models/member-profile.js";
import { ENVIRONMENT_ROLE_RANK, ENVIRONMENT_ROLES } from "../models/roles.js";
import { userByEmail, userById } from "../models/users.js";
import { fieldErrors, isUuid, wire } from "../wire.js";

const InviteBody = z.object({
  email: wire.email("Digite um e-mail válido!"),
  enterprise_id: wire.id(),
  role_enterprise: z.enum(["owner", "manager", "member"], "Papel inválido.").default("member"),
  environment_ids: z.array(wire.id()).max(500).default([]),
  environment_role: z.enum(ENVIRONMENT_ROLES, "Nível de acesso inválido.").default("edit"),
});

const PROFILE_LIST = 30;

// The acting user comes from the token; a user id sent along only has to agree with it.
const ReceivedQuery = z.object({ user_id: wire.id().optional() });
const ReceivedAnswer = z.object({ enterprise_id: wire.id(), user_id: wire.id().optional() });

const wireMember = (m: MemberRow) => ({
  id: m.id,
  name: m.name,
  email: m.email,
  role: m.role,
  profile_photo_path: m.photo,
  color_icon_enterprise: { letter: (m.name[0] ?? "").toUpperCase(), color: m.color },
});

/** Where the invitation named in the path belongs; 0 (no company) for an unknown one. */
const invitationCompany = (request: FastifyRequest) => {
  const uuid = pathText(request);
  const invitation = isUuid(uuid) ? invitationByUuid(request.server.services.db, uuid) : undefined;
  return invitation?.enterprise_id ?? 0;
};

/** The company's people: who belongs, who left, who is invited, and handing work over when someone goes. */
export const companyMemberRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, mail } = app.services;
  const companyInPath = (request: FastifyRequest) => pathId(request, "companyId");
  const expiry = (now: Date) => formatDate(new Date(now.getTime() + INVITATION_DAYS * 86400_000));

  const sendInvitationMail = (enterprise: EnterpriseRow, inviterName: string, email: string, uuid: string) => {
    const existing = userByEmail(db, email);
    const link = `${app.services.publicOrigin}${existing ? `/invite/${uuid}` : `/sign-up/invite/${uuid}`}`;
    mail.send({
      channel: "email",
      to: email,
      kind: "invitation",
      subject: `Convite para ${enterprise.name}`,
      text: `${inviterName} convidou você para ${enterprise.name} no Vorn: ${link}`,
      link,
    });
  };

  app.get("/enterprise/inactive-users/:companyId", { config: { access: { company: "manager", from: companyInPath } } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    return { users: formerMembersOf(db, enterprise.id).map((m) => ({ user: wireMember(m), removed_at: m.removed_at })) };
  });

  app.get("/enterprise/invitations/:companyId", { config: { access: { company: "manager", from: companyInPath } } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    const now = formatDate(clock.now());
    return {
      invites: invitationsOfCompany(db, enterprise.id).map((i) => {
        const expired = i.status === "pending" && i.expires_at <= now;
        return {
          uuid: i.uuid,
          email: i.email,
          role: i.role,
          status: expired ? "expired" : i.status === "rejected" ? "cancelled" : i.status,
          sender_name: i.sender_name,
          created_at: i.created_at,
          expires_at: i.expires_at,
          environments: invitedEnvironmentNames(db, i.id),
          environment_role: i.environment_role,
          can_resend: i.status === "pending",
        };
      }),
    };
  });

  app.post<{ Body: z.infer<typeof InviteBody> }>(
    "/enterprise/invite-user",
    { config: { access: { company: "manager", from: (request) => (request.body as z.infer<typeof InviteBody>).enterprise_id }, body: InviteBody } },
    async (request) => {
      const { user } = authOf(request);
      const { enterprise, role } = membershipOfRequest(request);
      const body = request.body;
      // Nobody hands out more than they hold.
      if (ROLE_RANK[body.role_enterprise] > ROLE_RANK[role]) throw forbidden("Você não pode convidar alguém com um papel acima do seu.");
      const invited = userByEmail(db, body.email);
      if (invited && membershipOf(db, enterprise.id, invited.id)) throw fieldErrors({ email: "Esta pessoa já faz parte da empresa." });
      const environmentIds = [...new Set(body.environment_ids)];
      for (const id of environmentIds) {
        const environment = environmentById(db, id);
        // Only environments of this company that the inviter can open.
        const own = environment && environment.enterprise_id === enterprise.id ? environmentRoleFor(db, environment, user.id) : null;
        if (!own) throw fieldErrors({ environment_ids: "Ambiente não encontrado." });
        // Nor a level on a board above their own there.
        if (ENVIRONMENT_ROLE_RANK[body.environment_role] > ENVIRONMENT_ROLE_RANK[own]) {
          throw forbidden("Você não pode dar um nível de acesso acima do seu neste ambiente.");
        }
      }
      const now = clock.now();
      const { uuid, seq } = db.transaction(() => {
        const pending = pendingInvitationOf(db, enterprise.id, body.email);
        const uuid = pending?.uuid ?? randomUUID();
        const id = pending
          ? (renewInvitation(db, pending.id, body.role_enterprise, expiry(now)), pending.id)
          : insertInvitation(db, formatDate(now), {
              uuid,
              enterpriseId: enterprise.id,
              email: body.email,
              role: body.role_enterprise,
              invitedBy: user.id,
              expiresAt: expiry(now),
            });
        setInvitedEnvironments(db, id, environmentIds, body.environment_role);
        const seq = app.services.recordChange(
          "invitations",
          id,
          pending ? "update" : "create",
          { uuid, email: body.email, role: body.role_enterprise },
          { enterpriseId: enterprise.id },
        );
        return { uuid, seq };
      })();
      sendInvitationMail(enterprise, user.name, body.email, uuid);
      return { message: "Convite enviado.", uuid, seq };
    },
  );

  app.post("/enterprise/invitation/:uuid/resend", { config: { access: { company: "manager", from: invitationCompany } } }, async (request) => {
    const { user } = authOf(request);
    const { enterprise } = membershipOfRequest(request);
    const invitation = invitationByUuid(db, pathText(request));
    if (!invitation) throw notFound("Convite não encontrado.");
    if (invitation.status !== "pending") throw forbidden("Este convite não pode ser reenviado.");
    if (ROLE_RANK[invitation.role] > ROLE_RANK[membershipOfRequest(request).role]) throw forbidden("Você não tem permissão para esta ação.");
    const seq = db.transaction(() => {
      extendInvitation(db, invitation.id, expiry(clock.now()));
      return app.services.recordChange("invitations", invitation.id, "update", { uuid: invitation.uuid }, { enterpriseId: enterprise.id });
    })();
    sendInvitationMail(enterprise, user.name, invitation.email, invitation.uuid);
    return { message: "Convite reenviado.", seq };
  });

  app.delete("/enterprise/invitation/:uuid/cancel", { config: { access: { company: "manager", from: invitationCompany } } }, async (request) => {
    const { enterprise, role } = membershipOfRequest(request);
    const invitation = invitationByUuid(db, pathText(request));
    if (!invitation) throw notFound("Convite não encontrado.");
    if (invitation.status !== "pending") throw forbidden("Este convite já foi respondido.");
    if (ROLE_RANK[invitation.role] > ROLE_RANK[role]) throw forbidden("Você não tem permissão para esta ação.");
    const seq = db.transaction(() => {
      revokeInvitation(db, invitation.id, formatDate(clock.now()));
      return app.services.recordChange("invitations", invitation.id, "update", { uuid: invitation.uuid, status: "revoked" }, { enterpriseId: enterprise.id });
    })();
    return { message: "Convite revogado.", seq };
  });

  const sameUser = (request: FastifyRequest, userId: number | undefined) => {
    if (userId !== undefined && userId !== authOf(request).user.id) throw forbidden("Você só pode responder os seus próprios convites.");
  };
  /** The signed-in user's open invitation to the company, or 404. */
  const receivedInvitation = (request: FastifyRequest, enterpriseId: number) => {
    const invitation = pendingInvitationsFor(db, authOf(request).user, clock.now()).find((i) => i.enterprise_id === enterpriseId);
    if (!invitation) throw notFound("Convite não encontrado.");
    return invitation;
  };

  app.get<{ Querystring: z.infer<typeof ReceivedQuery> }>(
    "/enterprise/invite-notification",
    { config: { access: "user", query: ReceivedQuery } },
    async (request) => {
      sameUser(request, request.query.user_id);
      return {
        invites: pendingInvitationsFor(db, authOf(request).user, clock.now()).flatMap((i) => {
          const enterprise = enterpriseById(db, i.enterprise_id);
          const inviter = i.invited_by === null ? undefined : userById(db, i.invited_by);
          return enterprise
            ? [{ uuid: i.uuid, enterprise_id: i.enterprise_id, role: i.role, expires_at: i.expires_at, created_at: i.created_at, invited_by: { name: inviter?.name ?? null }, enterprise: enterpriseRef(enterprise) }]
            : [];
        }),
      };
    },
  );

  app.post<{ Body: z.infer<typeof ReceivedAnswer> }>(
    "/enterprise/accept-invite",
    { config: { access: "user", body: ReceivedAnswer } },
    async (request) => {
      sameUser(request, request.body.user_id);
      const invitation = receivedInvitation(request, request.body.enterprise_id);
      const { seq } = acceptInvitation(app.services, invitation.uuid, authOf(request).user);
      return { message: "Convite aceito.", seq };
    },
  );

  app.post<{ Body: z.infer<typeof ReceivedAnswer> }>(
    "/enterprise/decline-invite",
    { config: { access: "user", body: ReceivedAnswer } },
    async (request) => {
      sameUser(request, request.body.user_id);
      const invitation = receivedInvitation(request, request.body.enterprise_id);
      const seq = db.transaction(() => {
        closeInvitation(db, invitation.id, "rejected", formatDate(clock.now()));
        return app.services.recordChange("invitations", invitation.id, "update", { status: "rejected" }, { enterpriseId: invitation.enterprise_id });
      })();
      return { message: "Convite recusado.", seq };
    },
  );

  app.get(
    "/enterprise/:companyId/member/:userId/profile",
    { config: { access: { company: "member", from: companyInPath } } },
    async (request) => {
      const { user } = authOf(request);
      const { enterprise } = membershipOfRequest(request);
      const userId = pathId(request, "userId");
      const current = membersOf(db, enterprise.id).find((m) => m.id === userId);
      const former = current ? undefined : formerMemberOf(db, enterprise.id, userId);
      const person = current ?? former;
      if (!person) throw notFound("Membro não encontrado.");
      const member = { name: person.name, email: person.email, role: person.role, avatar: person.photo, active: current !== undefined };
      if (!current) return { data: { member, recent_activity: [], tasks: [], collaborators: [], environments: [] } };
      // Only cards the viewer could open themselves: a private board's titles stay on that board.
      const visible = (cardId: number) => {
        const card = cardById(db, cardId);
        return card !== undefined && cardRightsFor(db, card, user.id) !== null;
      };
      return {
        data: {
          member,
          recent_activity: recentActivityOf(db, enterprise.id, userId, PROFILE_LIST, visible),
          tasks: recentCardsOf(db, enterprise.id, userId, PROFILE_LIST, visible),
          collaborators: collaboratorsOf(db, enterprise.id, userId, 6),
          environments: sharedEnvironmentsOf(db, enterprise.id, user.id, userId),
        },
      };
    },
  );
};
