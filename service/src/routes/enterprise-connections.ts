import type { FastifyPluginAsync, FastifyRequest } from "fastify";
import { z } from "zod";
import { authOf, membershipOfRequest, pathText } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { conflict, forbidden, notFound } from "../errors.js";
import { LIMITS } from "../limiter.js";
import { enterpriseById, enterpriseByUuid, roleOf, type EnterpriseRow } from "../models/enterprises.js";
import {
  acceptingCompaniesOf,
  closeConnectionInvite,
  connectionBetween,
  connectionByUuid,
  connectionInviteByUuid,
  connectionsOf,
  deleteConnection,
  insertConnection,
  insertConnectionInvite,
  involves,
  isOpenInvite,
  openConnectionChat,
  openInvitesTo,
  openInviteTo,
  partnerIdOf,
  removeShare,
  sentInvitesOf,
  shareCounts,
  sharedUsersOf,
  shareUser,
  type ConnectionInviteRow,
  type ConnectionRow,
} from "../models/enterprise-connections.js";
import type { UserRow } from "../models/users.js";
import type { Services } from "../services.js";
import { isUuid, wire } from "../wire.js";

/** The page's text for a second invitation to an address that has one open. */
export const PENDING_INVITE_TEXT = "Já existe um convite pendente para este email";

const InviteBody = z.object({ email: wire.email("Email inválido") });
const ShareBody = z.object({ user_ids: z.array(wire.id(), "Informe os membros.").max(200, "No máximo 200 membros por vez.") });
// The acceptance page names the company by its uuid, company management by its numeric id.
const AcceptBody = z.object({ enterprise_id: z.union([wire.id(), wire.uuid("Empresa inválida.")], "Empresa inválida.") });

const companyRef = (e: EnterpriseRow) => ({ id: e.id, uuid: e.uuid, name: e.name, photo: e.photo, color: e.color });

/** A uuid segment of the path; anything else names nothing. */
function uuidParam(request: FastifyRequest, name: string, what: string): string {
  const value = pathText(request, name);
  if (!isUuid(value)) throw notFound(`${what} não encontrado.`);
  return value;
}

/** An invitation is answered only by the account that confirmed the address it went to. */
function isRecipient(invite: ConnectionInviteRow, user: UserRow): boolean {
  return user.email_verified_at !== null && user.email.toLowerCase() === invite.recipient_email;
}

/** The open invitation of the path for its recipient; 404 for anyone else and for one no longer open. */
function recipientInvite(request: FastifyRequest): { invite: ConnectionInviteRow; sender: EnterpriseRow } {
  const { db, clock } = request.server.services;
  const invite = connectionInviteByUuid(db, uuidParam(request, "uuid", "Convite"));
  const sender = invite ? enterpriseById(db, invite.sender_enterprise_id) : undefined;
  if (!invite || !sender || sender.deleted_at || !isOpenInvite(invite, clock.now()) || !isRecipient(invite, authOf(request).user)) {
    throw notFound("Convite não encontrado.");
  }
  return { invite, sender };
}

/** The connection of the path, which must involve the scoped company. */
function scopedConnection(request: FastifyRequest): ConnectionRow {
  const { db } = request.server.services;
  const connection = connectionByUuid(db, uuidParam(request, "connectionUuid", "Conexão"));
  if (!connection || !involves(connection, membershipOfRequest(request).enterprise.id)) throw notFound("Conexão não encontrada.");
  return connection;
}

export interface AcceptedConnection {
  connection: ConnectionRow;
  partner: EnterpriseRow;
  chatId: number;
}

/**
 * Accepts an open invitation for a company the user owns (not the inviter):
 * the connection, the invitation closed, and the chat of the two companies.
 */
export function acceptConnection(services: Services, invite: ConnectionInviteRow, user: UserRow, company: EnterpriseRow): AcceptedConnection {
  const { db, clock } = services;
  const sender = enterpriseById(db, invite.sender_enterprise_id);
  if (!sender || sender.deleted_at) throw notFound("Convite não encontrado.");
  if (company.deleted_at || company.id === sender.id || roleOf(db, company.id, user.id) !== "owner") {
    throw forbidden("Só o proprietário de outra empresa pode aceitar este convite.");
  }
  const stamp = formatDate(clock.now());
  return db.transaction(() => {
    if (connectionBetween(db, sender.id, company.id)) throw conflict("Estas empresas já estão conectadas.");
    const connection = insertConnection(db, stamp, { inviterId: sender.id, accepterId: company.id, inviteId: invite.id });
    closeConnectionInvite(db, invite.id, "accepted", stamp);
    const chatId = openConnectionChat(db, stamp, {
      connectionId: connection.id,
      accepter: company,
      inviter: sender,
      accepterUserId: user.id,
      inviterUserId: invite.sent_by,
    });
    services.recordChange("enterprise_connections", connection.id, "create", { uuid: connection.uuid }, { enterpriseId: company.id });
    return { connection, partner: sender, chatId };
  })();
}

/** Vorn Connect: invitations between companies, the connections and the members each side shares. */
export const enterpriseConnectionRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock, mail, limiter } = app.services;
  const staff = { company: "manager" } as const;

  app.get("/enterprise-connections", { config: { access: staff } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    const data = connectionsOf(db, enterprise.id).map((connection) => {
      const partner = enterpriseById(db, partnerIdOf(connection, enterprise.id)) as EnterpriseRow;
      return {
        uuid: connection.uuid,
        created_at: connection.created_at,
        partner_enterprise: companyRef(partner),
        shared_users_count: shareCounts(db, connection, enterprise.id),
      };
    });
    return { data };
  });

  app.post<{ Body: z.infer<typeof InviteBody> }>(
    "/enterprise-connections/invite",
    { config: { access: staff, body: InviteBody } },
    async (request) => {
      const { enterprise } = membershipOfRequest(request);
      const { user } = authOf(request);
      const { email } = request.body;
      const now = clock.now();
      if (openInviteTo(db, enterprise.id, email, now)) throw conflict(PENDING_INVITE_TEXT, { error: PENDING_INVITE_TEXT });
      const limits: [typeof LIMITS.connectionInviteCompany, string][] = [
        [LIMITS.connectionInviteCompany, String(enterprise.id)],
        [LIMITS.connectionInviteAddress, email],
      ];
      limiter.check(...limits);
      const invite = db.transaction(() => {
        const row = insertConnectionInvite(db, now, { senderId: enterprise.id, sentBy: user.id, email });
        app.services.recordChange("enterprise_connection_invites", row.id, "create", { uuid: row.uuid }, { enterpriseId: enterprise.id });
        return row;
      })();
      limiter.record(...limits);
      const link = `${app.services.publicOrigin}/connection-invite/${invite.uuid}`;
      mail.send({
        channel: "email",
        to: email,
        kind: "connection_invitation",
        subject: `${enterprise.name} quer se conectar com a sua empresa no Vorn`,
        text: `${user.name} convidou a sua empresa para se conectar com ${enterprise.name} no Vorn. Abra ${link} para aceitar. O convite vale por 7 dias.`,
        link,
      });
      return { message: "Convite enviado com sucesso.", data: { uuid: invite.uuid } };
    },
  );

  app.get<{ Params: { uuid: string } }>("/enterprise-connections/invite/:uuid", { config: { access: "user" } }, async (request) => {
    const { invite, sender } = recipientInvite(request);
    const { user } = authOf(request);
    const sentBy = db.prepare("SELECT name FROM users WHERE id = ?").pluck().get(invite.sent_by) as string | undefined;
    return {
      data: {
        uuid: invite.uuid,
        expires_at: invite.expires_at,
        sender_enterprise: companyRef(sender),
        sent_by: { name: sentBy ?? "" },
        my_enterprises: acceptingCompaniesOf(db, user.id, sender.id).map(companyRef),
      },
    };
  });

  app.get("/enterprise-connections/invites/received", { config: { access: "user" } }, async (request) => {
    return { data: receivedConnectionInvites(app.services, authOf(request).user) };
  });

  app.get("/enterprise-connections/invites/sent", { config: { access: staff } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    return { data: sentInvitesFor(db, enterprise.id, clock.now()) };
  });

  app.post<{ Params: { uuid: string }; Body: z.infer<typeof AcceptBody> }>(
    "/enterprise-connections/invites/:uuid/accept",
    { config: { access: "user", body: AcceptBody } },
    async (request) => {
      const { invite } = recipientInvite(request);
      const { user } = authOf(request);
      const ref = request.body.enterprise_id;
      const company = typeof ref === "number" ? enterpriseById(db, ref) : enterpriseByUuid(db, ref);
      if (!company) throw forbidden("Só o proprietário de outra empresa pode aceitar este convite.");
      const { connection, chatId } = acceptConnection(app.services, invite, user, company);
      return { message: "Conexão estabelecida.", data: { connection_uuid: connection.uuid, chat_uuid: String(chatId) } };
    },
  );

  app.post<{ Params: { uuid: string } }>("/enterprise-connections/invites/:uuid/reject", { config: { access: "user" } }, async (request) => {
    const { invite } = recipientInvite(request);
    db.transaction(() => {
      closeConnectionInvite(db, invite.id, "rejected", formatDate(clock.now()));
      app.services.recordChange("enterprise_connection_invites", invite.id, "update", { status: "rejected" }, { enterpriseId: invite.sender_enterprise_id });
    })();
    return { message: "Convite rejeitado." };
  });

  app.delete<{ Params: { uuid: string } }>("/enterprise-connections/invites/:uuid", { config: { access: staff } }, async (request) => {
    const { enterprise } = membershipOfRequest(request);
    const invite = connectionInviteByUuid(db, uuidParam(request, "uuid", "Convite"));
    if (!invite || invite.sender_enterprise_id !== enterprise.id) throw notFound("Convite não encontrado.");
    if (invite.status !== "pending") throw conflict("Este convite já foi respondido.");
    db.transaction(() => {
      closeConnectionInvite(db, invite.id, "cancelled", formatDate(clock.now()));
      app.services.recordChange("enterprise_connection_invites", invite.id, "update", { status: "cancelled" }, { enterpriseId: enterprise.id });
    })();
    return { message: "Convite cancelado." };
  });

  app.get<{ Params: { connectionUuid: string } }>("/enterprise-connections/:connectionUuid/users", { config: { access: staff } }, async (request) => {
    const connection = scopedConnection(request);
    const mine = membershipOfRequest(request).enterprise.id;
    const data = sharedUsersOf(db, connection.id).map((row) => ({
      id: row.id,
      user: {
        id: row.user_id,
        name: row.name,
        email: row.email,
        color: row.color,
        profile_photo_path: row.profile_photo_path,
        color_icon_enterprise: row.color ? { color: row.color } : null,
      },
      is_from_my_enterprise: row.enterprise_id === mine,
    }));
    return { data };
  });

  app.post<{ Params: { connectionUuid: string }; Body: z.infer<typeof ShareBody> }>(
    "/enterprise-connections/:connectionUuid/share-users",
    { config: { access: staff, body: ShareBody } },
    async (request) => {
      const connection = scopedConnection(request);
      const mine = membershipOfRequest(request).enterprise.id;
      const stamp = formatDate(clock.now());
      const result = { shared_user_ids: [] as number[], already_shared: [] as number[], invalid_user_ids: [] as number[] };
      db.transaction(() => {
        for (const userId of new Set(request.body.user_ids)) {
          // Only people of my own company can be shared from my side.
          if (!roleOf(db, mine, userId)) result.invalid_user_ids.push(userId);
          else if (shareUser(db, connection.id, mine, userId, stamp)) result.shared_user_ids.push(userId);
          else result.already_shared.push(userId);
        }
        if (result.shared_user_ids.length) {
          app.services.recordChange("enterprise_connections", connection.id, "update", { shared: result.shared_user_ids }, { enterpriseId: mine });
        }
      })();
      return { message: "Membros compartilhados.", data: result };
    },
  );

  app.delete<{ Params: { connectionUuid: string; sharedId: string } }>(
    "/enterprise-connections/:connectionUuid/users/:sharedId",
    { config: { access: staff } },
    async (request) => {
      const connection = scopedConnection(request);
      const mine = membershipOfRequest(request).enterprise.id;
      const shareId = Number(request.params.sharedId);
      const userId = Number.isInteger(shareId) && shareId > 0
        ? db.transaction(() => removeShare(db, connection.id, mine, shareId))()
        : undefined;
      if (userId === undefined) throw notFound("Membro compartilhado não encontrado.");
      app.services.accessChanged([userId]);
      return { message: "Membro removido da conexão." };
    },
  );

  app.delete<{ Params: { connectionUuid: string } }>("/enterprise-connections/:connectionUuid", { config: { access: staff } }, async (request) => {
    const connection = scopedConnection(request);
    const people = sharedUsersOf(db, connection.id).map((row) => row.user_id);
    db.transaction(() => {
      deleteConnection(db, connection.id);
      app.services.recordChange("enterprise_connections", connection.id, "delete", { uuid: connection.uuid }, { enterpriseId: membershipOfRequest(request).enterprise.id });
    })();
    app.services.accessChanged(people);
    return { message: "Conexão cancelada." };
  });
};

/** A company's sent invitations as the page lists them; a lapsed one reads "expired". */
function sentInvitesFor(db: Services["db"], enterpriseId: number, now: Date) {
  return sentInvitesOf(db, enterpriseId).map((invite) => ({
    uuid: invite.uuid,
    recipient_email: invite.recipient_email,
    sent_by: { name: invite.sender_name },
    created_at: invite.created_at,
    expires_at: invite.expires_at,
    status: invite.status === "pending" && !isOpenInvite(invite, now) ? "expired" : invite.status,
  }));
}

/** The open invitations to the user's confirmed address, as company management lists them. */
export function receivedConnectionInvites(services: Services, user: UserRow, search?: string) {
  const { db, clock } = services;
  if (!user.email_verified_at) return [];
  const want = search?.trim().toLowerCase() ?? "";
  return openInvitesTo(db, user.email, clock.now()).flatMap((invite) => {
    const sender = enterpriseById(db, invite.sender_enterprise_id);
    if (!sender || (want && !sender.name.toLowerCase().includes(want))) return [];
    return [
      {
        uuid: invite.uuid,
        enterprise: companyRef(sender),
        invited_by: { name: invite.sender_name },
        created_at: invite.created_at,
        expires_at: invite.expires_at,
        status: invite.status,
      },
    ];
  });
}
