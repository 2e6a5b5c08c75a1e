export { ResponsableModalButton, type ResponsableModalButtonProps } from "./ResponsableModalButton";
export { ResponsableAvatarStack, type ResponsableAvatarStackProps } from "./ResponsableAvatarStack";
export { CardResponsiblesField, ResponsiblesDisplay, type CardResponsiblesFieldProps } from "./CardResponsiblesField";
export { ResponsablePermissionDialog, type ResponsablePermissionDialogProps } from "./ResponsablePermissionDialog";
export { useCardPermissions } from "./use-card-permissions";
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
