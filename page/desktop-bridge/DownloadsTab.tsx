import { FolderOpenIcon } from "lucide-react";
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button, Input, Spinner, toast } from "../core/ui";
import { hasShellBridge } from "./desktop-bridge";
import { getDownloadFolder, setDownloadFolder } from "./downloads";
import { openDialog } from "./shell-files";

/** The profile page's `downloads` tab: where the shell saves downloads. */
export function DownloadsTab() {
  const { t } = useTranslation();
  const inShell = hasShellBridge();
  const [folder, setFolder] = useState("");
  const [reading, setReading] = useState(inShell);
  const [choosing, setChoosing] = useState(false);

  useEffect(() => {
    if (!inShell) return;
    let active = true;
    getDownloadFolder()
      .then((current) => {
        if (active) setFolder(current);
      })
      .catch((error: unknown) => console.error("[DownloadsTab] failed to read folder", error))
      .finally(() => {
        if (active) setReading(false);
      });
    return () => {
      active = false;
    };
  }, [inShell]);

  if (!inShell) return null;

  const choose = async () => {
    setChoosing(true);
    try {
      const [picked] = await openDialog({ directory: true, multiple: false, defaultPath: folder || undefined });
      if (!picked) return;
      await setDownloadFolder(picked);
      setFolder(picked);
      toast.success(t("downloads_folder_updated", "Pasta de downloads atualizada"));
    } catch (error) {
      console.error("[DownloadsTab] failed to pick folder", error);
      toast.error(t("downloads_folder_update_error", "Não foi possível escolher a pasta"));
    } finally {
      setChoosing(false);
    }
  };

  return (
    <section data-slot="downloads-tab" className="flex flex-col gap-6">
      <header className="flex flex-col gap-1">
        <h2 className="text-lg font-semibold">{t("downloads_section_title", "Downloads")}</h2>
        <p className="text-sm text-muted-foreground">
          {t("downloads_section_description", "Escolha em qual pasta da sua máquina os arquivos baixados são salvos.")}
        </p>
      </header>
      <div className="flex flex-col gap-3 rounded-lg border p-4 sm:flex-row sm:items-center sm:justify-between">
        <div className="flex min-w-0 flex-1 flex-col gap-1">
          <span className="text-sm font-medium">{t("downloads_folder_label", "Pasta de downloads")}</span>
          <span className="text-xs text-muted-foreground">
            {t("downloads_folder_help", "Onde os arquivos baixados no Vorn são salvos.")}
          </span>
          {reading ? (
            <Spinner className="mt-2" />
          ) : (
            <Input readOnly value={folder} aria-label={t("downloads_folder_label", "Pasta de downloads")} className="mt-2" />
          )}
        </div>
        <Button type="button" variant="outline" onClick={() => void choose()} disabled={reading || choosing}>
          {choosing ? <Spinner /> : <FolderOpenIcon />}
          {t("choose_folder", "Escolher pasta")}
        </Button>
      </div>
    </section>
  );
}
