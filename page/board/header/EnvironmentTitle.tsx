import { useQueryClient } from "@tanstack/react-query";
import { Check, ChevronDown } from "lucide-react";
import { memo, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { useAuth } from "../../auth";
import { useOptionalEnterpriseContext } from "../../companies";
import { getLetterColor } from "../../core/components";
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../../core/ui";
import {
  EnvironmentIcon,
  useEnvironmentContext,
  useEnvironmentPermission,
  useFoldersQuery,
  useUpdateEnvironmentMutation,
  type Environment,
  type Folder,
} from "../../environments";
import { lastEnvironmentRoute, layoutNavKey, readLayoutNav } from "../../layout";

/** The top-level folder holding an environment, searched through its subfolders. */
function topFolderOf(folders: readonly Folder[], environmentId: number): Folder | null {
  const holds = (folder: Folder): boolean => folder.environments.some((e) => e.id === environmentId) || folder.children.some(holds);
  return folders.find(holds) ?? null;
}

function environmentsIn(folder: Folder): Environment[] {
  return [...folder.environments, ...folder.children.flatMap(environmentsIn)];
}

/** The siblings the switcher lists: the top-level folder's environments, else the root ones. */
export function switcherChoices(tree: { folders: Folder[]; environments: Environment[] } | null | undefined, environmentId: number) {
  const folder = tree ? topFolderOf(tree.folders, environmentId) : null;
  const inFolder = folder ? environmentsIn(folder) : [];
  return inFolder.length > 0 ? { folder, environments: inFolder } : { folder: null, environments: tree?.environments ?? [] };
}

function SwitcherMark({ environment }: { environment: Environment }) {
  const emoji = (environment.photo ?? "").trim();
  if (emoji && !emoji.includes("/")) return <span aria-hidden="true">{emoji}</span>;
  const color = environment.color || getLetterColor((environment.name.trim()[0] ?? "A").toUpperCase());
  return <span aria-hidden="true" className="inline-block size-2.5 rounded-full" style={{ backgroundColor: color }} />;
}

/**
 * The header's title: badge, name (a field for owners) and the switcher to sibling environments. Drawn
 * again only for its own environment: the board around it redraws for every pushed card, and each redraw
 * of the name's field rewrites the field's attributes.
 */
export const EnvironmentTitle = memo(function EnvironmentTitle({ environment }: { environment: Environment }) {
  const { t } = useTranslation();
  const { canManageEnvironment: isOwner } = useEnvironmentPermission();
  const { handleEnvironmentChange } = useEnvironmentContext();
  const company = useOptionalEnterpriseContext()?.enterprise ?? null;
  const { user } = useAuth();
  const client = useQueryClient();
  const navigate = useNavigate();
  const update = useUpdateEnvironmentMutation();
  const [typed, setTyped] = useState<{ for: string; text: string } | null>(null);
  const [search, setSearch] = useState("");
  const tree = useFoldersQuery(company?.id, user?.id);
  const name = typed && typed.for === environment.name ? typed.text : environment.name;

  const rename = () => {
    if (!company) return;
    update.mutate({
      id: environment.id,
      enterprise_id: company.id,
      name,
      photo: environment.photo ?? "",
      lead: true,
      ...(environment.color ? { color: environment.color } : {}),
      folder_id: environment.folder_id ?? null,
    });
  };

  const { folder, environments } = switcherChoices(tree.data, environment.id);
  const shown = environments.filter((e) => e.name.toLowerCase().includes(search.trim().toLowerCase()));

  const pick = (next: Environment) => {
    if (!company) return;
    handleEnvironmentChange({
      ...next,
      folder_id: folder?.id ?? null,
      breadcrumb: folder ? [{ id: folder.id, name: folder.name, type: "FOLDER" }] : [],
    });
    void client.invalidateQueries({ queryKey: ["pipelines-cards", next.id] });
    const remembered = lastEnvironmentRoute(company.uuid, next.uuid, readLayoutNav(layoutNavKey(user?.id, company.id)));
    navigate(remembered ?? `/c/${company.uuid}/e/${next.uuid}/k`);
  };

  return (
    <span className="flex min-w-0 items-center gap-2" data-slot="environment-title">
      <span className="flex size-5 shrink-0 items-center justify-center" data-slot="environment-badge">
        <EnvironmentIcon environment={environment} size="sm" interactive={isOwner} />
      </span>
      {isOwner ? (
        <input
          aria-label={t("environment_name", "Nome do ambiente")}
          value={name}
          onChange={(event) => setTyped({ for: environment.name, text: event.target.value })}
          onBlur={rename}
          onKeyDown={(event) => {
            if (event.key === "Enter") event.currentTarget.blur();
          }}
          className="min-w-0 truncate rounded bg-transparent px-1 font-display text-xl font-semibold outline-none focus:ring-1 focus:ring-gray-300"
          style={{ width: `${Math.max(4, name.length + 1)}ch` }}
        />
      ) : (
        <span className="truncate">{environment.name}</span>
      )}
      <DropdownMenu onOpenChange={() => setSearch("")}>
        <DropdownMenuTrigger asChild>
          <button type="button" aria-label={t("switch_environment", "Trocar de ambiente")} className="flex size-7 items-center justify-center rounded-md text-gray-500 hover:bg-gray-100">
            <ChevronDown className="size-4" aria-hidden="true" />
          </button>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="start" className="w-[208px]">
          <input
            autoFocus
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            onKeyDown={(event) => event.stopPropagation()}
            placeholder={`${t("search_text", "Pesquisar")}...`}
            className="mb-1 h-8 w-full rounded-md border px-2 text-sm outline-none"
          />
          {shown.map((choice) => (
            <DropdownMenuItem key={choice.id} onSelect={() => pick(choice)}>
              <SwitcherMark environment={choice} />
              <span className="min-w-0 flex-1 truncate">{choice.name}</span>
              {choice.id === environment.id && <Check className="size-4" aria-hidden="true" />}
            </DropdownMenuItem>
          ))}
        </DropdownMenuContent>
      </DropdownMenu>
    </span>
  );
});
