import { cn } from "../../core/ui/cn";
import { fileTypeTextClass } from "../../core/files";
import { extensionLabel } from "./previewable";

/** The file's extension in the tile's bottom-left corner, over a picture or an excerpt. */
export function AnnexExtensionBadge({ extension, className }: { extension: string | null | undefined; className?: string }) {
  return (
    <span
      data-slot="annex-extension-badge"
      className={cn(
        "pointer-events-none absolute bottom-1 left-1 rounded-sm bg-white/90 px-1 py-px text-[8px] leading-none font-semibold uppercase dark:bg-black/90",
        fileTypeTextClass(extension),
        className,
      )}
    >
      {extensionLabel(extension)}
    </span>
  );
}
