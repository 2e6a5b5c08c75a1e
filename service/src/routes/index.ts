import type { FastifyPluginAsync } from "fastify";
import { accountRecoveryRoutes } from "./account-recovery.js";
import { authRoutes } from "./auth.js";
import { broadcastingRoutes } from "./broadcasting.js";
import { enterpriseRoutes } from "./enterprises.js";
import { fileRoutes } from "./files.js";
import { healthRoutes } from "./health.js";
import { invitationRoutes } from "./invitations.js";
import { metricsRoutes } from "./metrics.js";
import { onboardingRoutes } from "./onboarding.js";
import { passwordResetRoutes } from "./password-reset.js";
import { preferenceRoutes } from "./preferences.js";
import { presenceRoutes } from "./presence.js";
import { socialRoutes } from "./social.js";
import { testControlRoutes } from "./test-controls.js";
import { userRoutes } from "./users.js";
import { verificationRoutes } from "./verification.js";

/** Every subsystem's routes under /api; each module is one fastify plugin. */
export const apiRoutes: FastifyPluginAsync = async (app) => {
  await app.register(healthRoutes);
  await app.register(authRoutes);
  await app.register(socialRoutes);
  await app.register(passwordResetRoutes);
  await app.register(accountRecoveryRoutes);
  await app.register(verificationRoutes);
  await app.register(userRoutes);
  await app.register(preferenceRoutes);
  await app.register(enterpriseRoutes);
  await app.register(invitationRoutes);
  await app.register(onboardingRoutes);
  await app.register(presenceRoutes);
  await app.register(metricsRoutes);
  await app.register(broadcastingRoutes);
  await app.register(fileRoutes);
  if (app.services.settings.testMode) await app.register(testControlRoutes, { prefix: "/__test" });
};
