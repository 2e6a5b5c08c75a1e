import type { ReactNode, Ref } from "react";
import { MainContentLayout } from "../../layout";
import { EnvironmentChatLayout } from "./EnvironmentChatLayout";
import { useEnvironmentHeader } from "./EnvironmentHeader";
import { EnvironmentViewTabs } from "./EnvironmentViewTabs";

export interface EnvironmentViewFrameProps {
  documentTitle?: string;
  /** The view's filter bar, drawn beside the tabs. */
  filterSection?: ReactNode;
  contentRef?: Ref<HTMLDivElement>;
  renderChatPanel?: (close: () => void) => ReactNode;
  children: ReactNode;
}

/** The frame every environment view shares: header, view tabs, the view, and the chat panel beside it. */
export function EnvironmentViewFrame({ documentTitle, filterSection, contentRef, renderChatPanel, children }: EnvironmentViewFrameProps) {
  const { headerTitle, headerRightContent, overlays } = useEnvironmentHeader({ layout: "workspace", withChat: renderChatPanel !== undefined });
  return (
    <EnvironmentChatLayout renderPanel={renderChatPanel}>
      <MainContentLayout
        documentTitle={documentTitle}
        headerTitle={headerTitle}
        headerRightContent={headerRightContent}
        hideSearch
        tabsContent={<EnvironmentViewTabs />}
        filterSection={filterSection}
        contentRef={contentRef}
        disablePaddingX
        contentClassName="flex flex-col overflow-hidden lg:py-0"
      >
        {children}
      </MainContentLayout>
      {overlays}
    </EnvironmentChatLayout>
  );
}
