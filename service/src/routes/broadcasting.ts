import type { FastifyPluginAsync } from "fastify";
import { authOf, requireAuth } from "../auth/guards.js";
import { forbidden } from "../errors.js";
import { authoriseChannel } from "../push/channels.js";
import { signChannel } from "../push/signature.js";
import { asObject, optText } from "../wire.js";

const SOCKET_ID = /^\d+\.\d+$/;

/** Signs a private or presence subscription, only for channels the bearer may see. */
export const broadcastingRoutes: FastifyPluginAsync = async (app) => {
  const { db, settings } = app.services;

  app.post("/broadcasting/auth", { preHandler: requireAuth }, async (request) => {
    const { user } = authOf(request);
    const body = asObject(request.body);
    const socketId = optText(body, "socket_id") ?? "";
    const channel = optText(body, "channel_name") ?? "";
    if (!SOCKET_ID.test(socketId)) throw forbidden("socket_id inválido.");
    const decision = authoriseChannel(db, settings.deploymentTag, user, channel);
    if (!decision.allowed) throw forbidden("Canal não permitido.");
    if (!decision.presence) return { auth: signChannel(settings.pushKey, settings.pushSecret, socketId, channel) };
    const channelData = JSON.stringify({
      user_id: user.id,
      user_info: { id: user.id, name: user.name, color: user.color, profile_photo_path: user.profile_photo_path },
    });
    return {
      auth: signChannel(settings.pushKey, settings.pushSecret, socketId, channel, channelData),
      channel_data: channelData,
    };
  });
};
