import type { ComponentType } from "react";
import { registrationSlot } from "../registration-slot";

/** The people panel of one environment: its members, roles, visibility and leaving, with their confirmations. */
export interface EnvironmentSharePanelProps {
  environmentId: number;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

export interface DemoteSelfDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onConfirm: () => void | Promise<void>;
}

export interface LeaveDialogProps extends DemoteSelfDialogProps {
  /** The word for the place left: "ambiente", "canal" or "chat". */
  context: string;
  willDelete?: boolean;
  blocked?: boolean;
}

/**
 * What environments lends chat: an environment's chat takes its people and
 * roles from the environment, so its panels are the environment's sharing;
 * the confirmations and the public notice are shared by every chat's panels.
 */
export interface EnvironmentSharing {
  SharePanel: ComponentType<EnvironmentSharePanelProps>;
  /** The environment's member list inside another screen (the chat settings' members tab). */
  MemberList: ComponentType<{ environmentId: number }>;
  DemoteSelfDialog: ComponentType<DemoteSelfDialogProps>;
  LeaveDialog: ComponentType<LeaveDialogProps>;
  PublicAccessNotice: ComponentType<{ memberCount?: number }>;
  /** Renames the environment (its chat carries its name); rejects when the environment is unknown. */
  renameEnvironment: (environmentId: number, name: string) => Promise<void>;
}

// Environments sit above chat in the layering: they register here at start.
const slot = registrationSlot<EnvironmentSharing>();

export const registerEnvironmentSharing = (sharing: EnvironmentSharing): (() => void) => slot.register(sharing);
export const useEnvironmentSharing = (): EnvironmentSharing | null => slot.useValue();
