import type { FastifyPluginAsync } from "fastify";
import { authOf, requireAuth } from "../auth/guards.js";
import { formatDate } from "../dates.js";
import { notFound } from "../errors.js";
import { enterpriseById, enterpriseRef, toWireEnterprise } from "../models/enterprises.js";
import {
  acceptedAnswer,
  acceptInvitation,
  assertInvitedEmail,
  invitationByUuid,
  openInvitation,
} from "../models/invitations.js";
import { toWireUser, userById } from "../models/users.js";
import { asObject, isUuid, optText } from "../wire.js";

/** Company invitations: each is bound to the e-mail it was sent to. */
export const invitationRoutes: FastifyPluginAsync = async (app) => {
  const { db, clock } = app.services;
  const auth = { preHandler: requireAuth };

  // Public: the invitation link's page reads the invited address to pre-fill its form.
  app.get<{ Params: { uuid: string } }>("/enterprise/enjoy-by-mail/:uuid", async (request) => {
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
    const user = userById(db, userId);
    if (!user || !isUuid(uuid)) throw notFound("Convite não encontrado.");
    const { enterprise, seq } = acceptInvitation(app.services, uuid, user);
    const fresh = userById(db, userId) ?? user;
    return { enterprise, seq, user: fresh };
  };

  app.post<{ Params: { uuid: string } }>("/users/accept-invite/:uuid", auth, async (request) => {
    const { enterprise, seq, user } = accept(request.params.uuid, authOf(request).user.id);
    return { success: true, ...acceptedAnswer(enterprise), user: toWireUser(db, user), seq };
  });

  app.post<{ Params: { uuid: string } }>("/enterprise/accept-invite-by-uuid/:uuid", auth, async (request) => {
    const uuid = request.params.uuid || optText(asObject(request.body), "uuid") || "";
    const { enterprise, seq } = accept(uuid, authOf(request).user.id);
    return {
      success: true,
      ...acceptedAnswer(enterprise),
      enterprise: toWireEnterprise(enterprise),
      message: "Convite aceito.",
      seq,
    };
  });

  app.post<{ Params: { uuid: string } }>("/users/reject-invite/:uuid", auth, async (request) => {
    const { user } = authOf(request);
    if (!isUuid(request.params.uuid)) throw notFound("Convite não encontrado.");
    const now = clock.now();
    const { invitation } = openInvitation(db, now, request.params.uuid);
    assertInvitedEmail(invitation, user);
    const seq = db.transaction(() => {
      db.prepare("UPDATE invitations SET status = 'rejected', responded_at = ? WHERE id = ?").run(formatDate(now), invitation.id);
      return app.services.recordChange("invitations", invitation.id, "update", { status: "rejected" }, { enterpriseId: invitation.enterprise_id });
    })();
    return { message: "Convite rejeitado.", seq };
  });
};
