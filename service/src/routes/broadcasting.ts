import type { FastifyPluginAsync } from "fastify";
import { z } from "zod";
import { authOf } from "../auth/access.js";
import { forbidden } from "../errors.js";
import { authoriseChannel } from "../push/channels.js";
import { signChannel } from "../push/signature.js";

const SOCKET_ID = /^\d+\.\d+$/;
const Subscription = z.object({
  socket_id: z.string().trim().max(64).default(""),
  channel_name: z.string().trim().max(200).default(""),
});

/** Signs a private or presence subscription, only for channels the bearer may see. */
export const broadcastingRoutes: FastifyPluginAsync = async (app) => {
  const { db, settings, push } = app.services;

  app.post<{ Body: z.infer<typeof Subscription> }>(
    "/broadcasting/auth",
    { config: { access: "user", body: Subscription } },
    async (request) => {
      const { user } = authOf(request);
      const { socket_id: socketId, channel_name: channel } = request.body;
      if (!SOCKET_ID.test(socketId)) throw forbidden("socket_id inválido.");
      const decision = authoriseChannel(db, settings.deploymentTag, user, channel);
      if (!decision.allowed) throw forbidden("Canal não permitido.");
      push.authorised(socketId, channel, user.id);
      if (!decision.presence) return { auth: signChannel(settings.pushKey, settings.pushSecret, socketId, channel) };
      const channelData = JSON.stringify({
        user_id: user.id,
        user_info: { id: user.id, name: user.name, color: user.color, profile_photo_path: user.profile_photo_path },
      });
      return {
        auth: signChannel(settings.pushKey, settings.pushSecret, socketId, channel, channelData),
        channel_data: channelData,
      };
    },
  );
};
