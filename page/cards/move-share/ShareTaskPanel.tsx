import { useTranslation } from "react-i18next";
import { Check, Copy } from "lucide-react";
import { Button, cn, Input } from "../../core/ui";

export interface ShareTaskPanelProps {
  taskUrl: string;
  onCopy: () => void;
  copied: boolean;
}

/** The share link of a task or environment with its copy button. */
export function ShareTaskPanel({ taskUrl, onCopy, copied }: ShareTaskPanelProps) {
  const { t } = useTranslation();
  return (
    <div data-slot="share-task-panel" className="flex items-center gap-2">
      <Input readOnly value={taskUrl} aria-label={t("share_link", "Link")} onFocus={(e) => e.currentTarget.select()} />
      <Button type="button" variant="outline" onClick={onCopy} className={cn(copied && "border-green-500 text-green-600")}>
        {copied ? <Check className="size-4" aria-hidden="true" /> : <Copy className="size-4" aria-hidden="true" />}
        {copied ? t("copied_text", "Copiado") : t("copy_text", "Copiar")}
      </Button>
    </div>
  );
}
