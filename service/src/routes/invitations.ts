import type { FastifyPluginAsync } from "fastify";
import { authOf } from "../auth/access.js";
import { formatDate } from "../dates.js";
import { notFound } from "../errors.js";
import { enterpriseById, enterpriseRef, toWireEnterprise } from "../models/enterprises.js";
import {
  acceptedAnswer,
  acceptInvitation,
  assertInvitedEmail,
  closeInvitation,
  invitationByUuid,
  openInvitation,
} from "../models/invitations.js";
import { toWireUser, userById } from "../models/users.js";
import { isUuid } from "../wire.js";

type UuidParams = { Params: { uuid: string } };

/** Company invitations: each is accepted only by the account that proved the address it was sent to. */
export const invitationRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;
  const user = { config: { access: "user" } } as const;

  // Public: the invitation link's page reads the invited address to pre-fill its form.
  app.get<UuidParams>("/enterprise/enjoy-by-mail/:uuid", { config: { access: "public" } }, async (request) => {
    const invitation = isUuid(request.params.uuid) ? invitationByUuid(db, request.params.uuid) : undefined;
    const enterprise = invitation ? enterpriseById(db, invitation.enterprise_id) : undefined;
    if (!invitation || !enterprise || enterprise.deleted_at) throw notFound("Convite não encontrado.");
    return {
      uuid: invitation.uuid,
      email: invitation.email,
      role: invitation.role,
      status: invitation.status,
      expires_at: invitation.expires_at,
      enterprise: enterpriseRef(enterprise),
    };
  });

  const accept = (uuid: string, userId: number) => {
    const account = userById(db, userId);
    if (!account || !isUuid(uuid)) throw notFound("Convite não encontrado.");
    const { enterprise, seq } = acceptInvitation(app.services, uuid, account);
    return { enterprise, seq, user: userById(db, userId) ?? account };
  };

  app.post<UuidParams>("/users/accept-invite/:uuid", user, async (request) => {
    const { enterprise, seq, user: account } = accept(request.params.uuid, authOf(request).user.id);
    return { success: true, ...acceptedAnswer(enterprise), user: toWireUser(db, account), seq };
  });

  app.post<UuidParams>("/enterprise/accept-invite-by-uuid/:uuid", user, async (request) => {
    const { enterprise, seq } = accept(request.params.uuid, authOf(request).user.id);
    return {
      success: true,
      ...acceptedAnswer(enterprise),
      enterprise: toWireEnterprise(enterprise),
      message: "Convite aceito.",
      seq,
    };
  });

  app.post<UuidParams>("/users/reject-invite/:uuid", user, async (request) => {
    if (!isUuid(request.params.uuid)) throw notFound("Convite não encontrado.");
    const now = clock.now();
    const { invitation } = openInvitation(db, now, request.params.uuid);
    assertInvitedEmail(invitation, authOf(request).user);
    const seq = db.transaction(() => {
      closeInvitation(db, invitation.id, "rejected", formatDate(now));
      return app.services.recordChange("invitations", invitation.id, "update", { status: "rejected" }, { enterpriseId: invitation.enterprise_id });
    })();
    return { message: "Convite rejeitado.", seq };
  });
};
