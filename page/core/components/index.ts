export {
  avatarPalette,
  colorOptions,
  getInitialLetter,
  getLetterColor,
  hexToRgba,
  paletteAccent,
  paletteEntryFor,
} from "./avatar-palette";
export type { ColorOption, PaletteEntry } from "./avatar-palette";
export { pickUserPhoto, resolveIdentity, toAvatarOption } from "./identity";
export type { AvatarOption, Identity } from "./identity";
export { MemberLookupContext, useMemberLookup } from "./member-lookup";
export type { MemberLookup } from "./member-lookup";
export { AvatarCircle, UserAvatar, UserAvatarPlain, UserAvatarStack } from "./UserAvatar";
export type { AvatarSize, UserAvatarProps } from "./UserAvatar";
export { TagBadge } from "./TagBadge";
export { iconSpace } from "./icon-space";
export { AnimatedEmpty } from "./AnimatedEmpty";
// The phone input carries every country flag: import it from "./PhoneInput" where it is shown, so other screens stay light.
export { E164, isE164, phoneValueOf } from "./phone-rules";
export { WorkspaceTabs } from "./WorkspaceTabs";
export type { WorkspaceTabItem, WorkspaceTabsProps } from "./WorkspaceTabs";
export { Corfirm, folderChoiceArguments } from "./Corfirm";
export type { CorfirmProps, FolderChoice } from "./Corfirm";
export { VisuallyHiddenInput } from "./VisuallyHiddenInput";
export type { VisuallyHiddenInputProps } from "./VisuallyHiddenInput";
export { OfflineState } from "./OfflineState";
