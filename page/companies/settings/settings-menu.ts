import { useTranslation } from "react-i18next";
import { useEnterpriseContext } from "../enterprise-context";
import { useEnterpriseRole } from "../role";

export type SettingsMenuKey =
  | "information"
  | "workspace"
  | "members"
  | "forms"
  | "imports"
  | "exports"
  | "vorn-connect"
  | "whatsapp"
  | "webhooks"
  | "danger-zone";

type Audience = "everyone" | "owner" | "staff";

const ITEMS: { key: SettingsMenuKey; label: [string, string]; audience: Audience }[] = [
  { key: "information", label: ["company_information", "Informações da empresa"], audience: "everyone" },
  { key: "workspace", label: ["workspace_text", "Espaço de trabalho"], audience: "owner" },
  { key: "members", label: ["team_members", "Membros do time"], audience: "everyone" },
  { key: "forms", label: ["my_forms", "Formulários"], audience: "staff" },
  { key: "imports", label: ["imports", "Importações"], audience: "staff" },
  { key: "exports", label: ["exports", "Exportações"], audience: "staff" },
  { key: "vorn-connect", label: ["vorn_connect", "Vorn Connect"], audience: "staff" },
  { key: "whatsapp", label: ["whatsapp", "WhatsApp"], audience: "staff" },
  { key: "webhooks", label: ["webhooks", "Webhooks"], audience: "staff" },
  { key: "danger-zone", label: ["danger_zone", "Zona de perigo"], audience: "owner" },
];

export interface SettingsMenuItem {
  key: SettingsMenuKey;
  name: string;
  href: string;
}

/** The keys listed for a role; while it is unknown, and for a member, only the information and the members. */
export function settingsMenuKeys(role: { isOwner: boolean; isManager: boolean }): SettingsMenuKey[] {
  return ITEMS.filter(
    (item) => item.audience === "everyone" || (item.audience === "owner" ? role.isOwner : role.isOwner || role.isManager),
  ).map((item) => item.key);
}

/** The first item whose key is one of the path's segments, else "information". */
export function currentSettingsKey(pathname: string, keys: SettingsMenuKey[]): SettingsMenuKey {
  const segments = new Set(pathname.split("/"));
  return keys.find((key) => segments.has(key)) ?? "information";
}

export function useSettingsMenu(): SettingsMenuItem[] {
  const { t } = useTranslation();
  const { enterprise } = useEnterpriseContext();
  const role = useEnterpriseRole(enterprise ? String(enterprise.id) : undefined);
  const keys = new Set(settingsMenuKeys(role));
  return ITEMS.filter((item) => keys.has(item.key)).map((item) => ({
    key: item.key,
    name: t(item.label[0], item.label[1]),
    href: `/c/${enterprise?.uuid ?? ""}/settings/${item.key}`,
  }));
}
