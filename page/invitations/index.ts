// Accepting invitations into a company: by link, by affiliate code and by `?invite=` on a signed-in address.
import type { Feature } from "../core/boot/feature";
import { invitationRoutes } from "./routes";

export { InviteParamAcceptance } from "./InviteParamAcceptance";
export { acceptInviteByUuid, acceptUserInvite, type InviteAcceptance } from "./invitations-api";

export const invitationsFeature: Feature = { name: "invitations", routes: invitationRoutes };
