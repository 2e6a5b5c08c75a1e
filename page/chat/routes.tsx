import { Navigate, Route } from "react-router";
import { lazyPage } from "../core/routes/lazy-page";
import type { FeatureRoutes } from "../core/routes/route-areas";
import { ChatPageSkeleton } from "../core/routes/skeletons";

const chatPage = lazyPage(() => import("./page/ChatPage"), <ChatPageSkeleton />);
const chatMessagesPage = lazyPage(() => import("./page/ChatMessagesPage"));
const chatFilesPage = lazyPage(() => import("./files/ChatFiles"));
const chatScheduledPage = lazyPage(() => import("./scheduled/ChatScheduled"));
const directoriesPage = lazyPage(() => import("./directories/ChatDirectoriesPage"));
const directory = (name: "PeopleDirectory" | "EnvironmentsDirectory" | "ChannelsDirectory" | "ConnectionsDirectory") =>
  lazyPage(() => import("./directories/ChatDirectoriesPage").then((module) => ({ default: module[name] })));
const peopleDirectory = directory("PeopleDirectory");
const environmentsDirectory = directory("EnvironmentsDirectory");
const channelsDirectory = directory("ChannelsDirectory");
const connectionsDirectory = directory("ConnectionsDirectory");
const searchPage = lazyPage(() => import("./search/MessageSearchPage"));

export const chatRoutes: FeatureRoutes = {
  company: () => (
    <Route path="chat">
      <Route index element={chatPage} />
      <Route path="scheduled" element={chatPage}>
        <Route index element={chatScheduledPage} />
      </Route>
      <Route path="directories" element={directoriesPage}>
        <Route index element={<Navigate to="people" replace />} />
        <Route path="people" element={peopleDirectory} />
        <Route path="environments" element={environmentsDirectory} />
        <Route path="channels" element={channelsDirectory} />
        <Route path="connections" element={connectionsDirectory} />
      </Route>
      <Route path=":chat_id" element={chatPage}>
        <Route index element={<Navigate to="messages" replace />} />
        <Route path="messages" element={chatMessagesPage} />
        <Route path="files" element={chatFilesPage} />
        <Route path="scheduled" element={chatScheduledPage} />
        <Route path="search" element={searchPage} />
      </Route>
    </Route>
  ),
};
