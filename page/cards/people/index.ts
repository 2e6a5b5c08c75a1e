import { lazyPart } from "../../core/boot/lazy-named";
export type { ResponsableModalButtonProps } from "./ResponsableModalButton";
export { ResponsableFace, ResponsableModalButton, type ResponsableFaceProps } from "./ResponsableModalButton";
export type { ResponsableAvatarStackProps } from "./ResponsableAvatarStack";
export { ResponsableAvatarStack } from "./ResponsableAvatarStack";
export type { CardResponsiblesFieldProps } from "./CardResponsiblesField";
export { CardResponsiblesField } from "./CardResponsiblesField";
export { ResponsiblesDisplay } from "./CardResponsiblesField";
export type { ResponsablePermissionDialogProps } from "./ResponsablePermissionDialog";
export const ResponsablePermissionDialog = lazyPart(() => import("./ResponsablePermissionDialog"), "ResponsablePermissionDialog");
export { useCardPermissions } from "./use-card-permissions";
export { usePickerMembers } from "./members";
export type { MemberPickerListProps } from "./MemberPickerList";
export const MemberPickerList = lazyPart(() => import("./MemberPickerList"), "MemberPickerList");
export { useAddCardResponsible, useRemoveCardResponsible, type ResponsibleVariables } from "./responsible-mutations";
export { takePendingResponsibleOps, isTemporaryCardId, type PendingResponsibleOp } from "./pending-ops";
export { updateCardResponsibleRole, transferResponsibilities, type PickerMember } from "./people-api";
export { responsablesOf, type Responsable } from "./responsible-entries";
export {
  RESPONSABLE_ROLES,
  cardPermissions,
  getPrivateTaskRole,
  isPrivateTask,
  normaliseRole,
  responsibleIdOf,
  roleCapabilities,
  type CardCapabilities,
  type CardPermissions,
  type ResponsableRole,
} from "./rights";
